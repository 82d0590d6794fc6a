#pragma once
// The colour log as the program draws it: its own store of lines, each drawn
// in its colour, only the lines in view. What the screen shows is a function
// of the lines, the top line and the selection alone; nothing drawn earlier
// is kept or moved, so an append or a scroll while an exchange holds the
// event loop cannot leave lines of an old position behind.
//
// Long lines are not wrapped: the view scrolls sideways to them, and only the
// part of a line in view is laid out, so a line costs no more to draw however
// long it is past that.
// The operator reads, scrolls, selects lines with the mouse (a press, a drag,
// a shifted press to extend) and copies them with Ctrl+C (Ctrl+A selects
// all). Nothing can be typed into it. While the last line is in view new
// lines keep it in view; once the operator has scrolled up the view stays on
// the lines it shows until the oldest of them go.
#include <wx/window.h>

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "Common/ColourLogLines.h"

// A day's traffic would otherwise grow the log without bound.
constexpr int kColourLogMaxLines = 5000;

class MyColourLog : public wxWindow
{
public:
    MyColourLog(wxWindow* parent, wxWindowID id, const wxSize& size, long style, const wxString& name);

    // Adds the text's lines in the colour (a line feed at the end adds no
    // empty line); the oldest lines go past kColourLogMaxLines.
    void AppendText(const wxString& text, LogRgb colour);
    // The same in the colour of the line before it (white in an empty log).
    void AppendText(const wxString& text);

    const ColourLogLines& Lines() const { return m_lines; }
    // Every line held, each with its line feed: what a reader of a window's
    // text (accessibility, a test's probe) takes as this one's.
    wxString GetLabel() const override { return wxString::FromUTF8(m_lines.Text()); }
    // Index of the line drawn at the top, and how many whole lines fit.
    size_t TopLine() const { return m_top; }
    size_t VisibleRows() const;
    int LineHeight() const;
    bool FollowsEnd() const { return m_following; }
    // Puts that line at the top, as far as the lines after it fill the view;
    // the view follows the end again once its last line is in view.
    void ScrollToLine(size_t top);

    // The selected lines, each without the blanks at its end (a traffic line
    // ends in one) and followed by a line feed ("" when none).
    wxString SelectedText() const;
    void SelectAll();
    // Puts the selected lines on the clipboard.
    void Copy() const;

    // Its scroll bars stand beside the lines, in shades of this colour.
    bool SetBackgroundColour(const wxColour& colour) override;
    bool SetFont(const wxFont& font) override;

private:
    size_t LastTop() const;
    int LastLeft() const;
    // A line's drawn width, from the widths of the font's glyphs each
    // measured once, so an append measures no text.
    int CharWidth(char32_t code);
    int TextWidth(const std::string& utf8);
    void ScrollSideways(int left);
    // The index of the line drawn at that height, clamped to the lines held.
    size_t LineAtY(int y) const;
    void ShowScrollPosition();

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    ColourLogLines m_lines{kColourLogMaxLines};
    LogRgb m_lastColour = kLogPlainWhite;
    size_t m_top = 0;
    bool m_following = true;
    // Pixels: each line's width (as m_lines), the widest of them, and how
    // far the view is scrolled sideways.
    std::deque<int> m_widths;
    int m_widest = 0;
    int m_left = 0;
    std::unordered_map<char32_t, int> m_charWidths;
    // The selection by line numbers (ColourLogLines::Dropped() + index), so
    // it stays on its lines while the oldest go.
    bool m_hasSelection = false;
    uint64_t m_anchor = 0;
    uint64_t m_caret = 0;
    bool m_dragging = false;
};
