/*
 * Keeps coloured lines, measures each once when it is added and paints the ones in view. Appends,
 * scrolls and resizes set m_top and m_left, pass them to the scroll bars and ask for a repaint
 * where the picture may have changed; OnPaint then draws from that state alone. m_widths runs
 * parallel to m_lines, so an entry has to go or come with each line. Indices into m_lines shift
 * when old lines are dropped, while the selection's line numbers do not.
 */
#include "Layout/Frame/MyColourLog.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>

#include <gtk/gtk.h>

#include <algorithm>

#include "Common/VisibleSpan.h"
#include "Layout/Widgets/Palette.h"

namespace
{
// Pixels free at each side of the text, hence counted twice in the sideways range.
constexpr int kTextMargin = 3;

// The style context holds its own reference to the provider, so the one made here is given back at
// the end. One above the application priority lets these rules win over application-wide ones.
void AddCss(GtkWidget* widget, const std::string& rules)
{
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, rules.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    g_object_unref(css);
}

// GTK would lay thin scroll bars of its light theme over the lines, hard to
// take with the pointer: here they stand beside them, in the log's colours.
void StyleScrollBars(wxWindow& window, const wxColour& background)
{
    auto* widget = static_cast<GtkWidget*>(window.GetHandle());
    // The calls below need a GtkScrolledWindow; a window without a handle or of another kind keeps
    // its look.
    if (widget == nullptr || !GTK_IS_SCROLLED_WINDOW(widget))
        return;
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(widget);
    gtk_scrolled_window_set_overlay_scrolling(scrolled, FALSE);
    // Adds the same step to each channel and stops at 255, as the cast would wrap a larger sum. A
    // background of 30, 30, 30 gives 84, 84, 84 for a step of 54.
    const auto shade = [&](int lighter) {
        return wxColour(static_cast<unsigned char>(std::min(255, background.Red() + lighter)),
                        static_cast<unsigned char>(std::min(255, background.Green() + lighter)),
                        static_cast<unsigned char>(std::min(255, background.Blue() + lighter)))
            .GetAsString(wxC2S_HTML_SYNTAX)
            .ToStdString();
    };
    const std::string back = shade(0);
    // Nor does it mark the lines scrolled out of view with bands of its own.
    AddCss(widget, "junction { background: " + back +
                       "; border: none; }"
                       "undershoot, overshoot { background: none; border: none; box-shadow: none; }");
    // The slider's border has the track's colour, so the slider looks narrower than its bar. It
    // gets lighter in steps: 54 at rest, 84 under the pointer, 104 while held.
    const std::string bar = "scrollbar, scrollbar trough { background: " + back +
                            "; border: none; }"
                            "scrollbar slider { background: " + shade(54) + "; border: 2px solid " + back +
                            "; border-radius: 7px; }"
                            "scrollbar.vertical slider { min-width: 10px; min-height: 24px; }"
                            "scrollbar.horizontal slider { min-width: 24px; min-height: 10px; }"
                            "scrollbar slider:hover { background: " + shade(84) + "; }"
                            "scrollbar slider:active { background: " + shade(104) + "; }";
    // A provider added to one widget's style context does not reach its children, so each bar is
    // given the rules itself.
    for (GtkWidget* scrollBar : {gtk_scrolled_window_get_vscrollbar(scrolled), gtk_scrolled_window_get_hscrollbar(scrolled)})
        if (scrollBar != nullptr)
            AddCss(scrollBar, bar);
}
} // namespace

MyColourLog::MyColourLog(wxWindow* parent, wxWindowID id, const wxSize& size, long style, const wxString& name)
    : wxWindow(parent, id, wxDefaultPosition, size, style | wxVSCROLL | wxHSCROLL | wxWANTS_CHARS, name)
{
    // OnPaint fills the whole client area itself, so the toolkit need not erase it first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &MyColourLog::OnPaint, this);
    Bind(wxEVT_SIZE, &MyColourLog::OnSize, this);
    for (const wxEventTypeTag<wxScrollWinEvent>& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &MyColourLog::OnScroll, this);
    Bind(wxEVT_MOUSEWHEEL, &MyColourLog::OnWheel, this);
    Bind(wxEVT_LEFT_DOWN, &MyColourLog::OnLeftDown, this);
    // The second press of a double click arrives as this event instead of wxEVT_LEFT_DOWN; it
    // selects like any other press.
    Bind(wxEVT_LEFT_DCLICK, &MyColourLog::OnLeftDown, this);
    Bind(wxEVT_MOTION, &MyColourLog::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &MyColourLog::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &MyColourLog::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &MyColourLog::OnKeyDown, this);
    ShowScrollPosition();
}

void MyColourLog::AppendText(const wxString& text, LogRgb colour)
{
    m_lastColour = colour;
    const size_t countBefore = m_lines.Count();
    const size_t gone = m_lines.Append(text.utf8_string(), colour);
    // The widths of the lines that went (new ones among them have none yet).
    const size_t oldGone = std::min(gone, countBefore);
    bool widestGone = false;
    for (size_t i = 0; i < oldGone; ++i)
    {
        widestGone = widestGone || m_widths.front() == m_widest;
        m_widths.pop_front();
    }
    // The search through all widths is needed only when a line as wide as the widest went;
    // otherwise the lines left still hold the maximum.
    if (widestGone)
        m_widest = m_widths.empty() ? 0 : *std::max_element(m_widths.begin(), m_widths.end());
    // Measures just the new lines still held. With 4990 lines and 20 more, 10 go: the loop runs
    // from 4980 to 4999. With 6000 more, all 4990 old widths are gone and it runs from 0.
    for (size_t index = countBefore - oldGone; index < m_lines.Count(); ++index)
    {
        m_widths.push_back(TextWidth(m_lines.At(index).text));
        m_widest = std::max(m_widest, m_widths.back());
    }
    // The widest line may have gone, which shortens the sideways range.
    m_left = std::min(m_left, LastLeft());
    const size_t before = m_top;
    // Scrolled up, the top moves back by the lines that went, so the same text stays in place: top
    // 100 with 3 gone becomes 97. A top of 2 becomes 0, as its line is no longer held.
    m_top = m_following ? LastTop() : (m_top > gone ? m_top - gone : 0);
    if (m_hasSelection)
    {
        // A number below Dropped() has no line any more, and SelectedText's unsigned subtraction
        // would wrap on it.
        const uint64_t first = m_lines.Dropped();
        m_anchor = std::max(m_anchor, first);
        m_caret = std::max(m_caret, first);
    }
    ShowScrollPosition();
    // Scrolled up with none of its lines gone, the view shows what it showed.
    if (m_following || gone > 0 || m_top != before)
        Refresh();
}

void MyColourLog::AppendText(const wxString& text)
{
    AppendText(text, m_lastColour);
}

// At least 1, because VisibleRows and LineAtY divide by it.
int MyColourLog::LineHeight() const
{
    return std::max(1, GetCharHeight());
}

size_t MyColourLog::VisibleRows() const
{
    return static_cast<size_t>(std::max(1, GetClientSize().y / LineHeight()));
}

// The top line with which the last line just fits: 120 lines in 30 rows give 90. When all lines
// fit it is 0, tested first because the subtraction is unsigned.
size_t MyColourLog::LastTop() const
{
    const size_t rows = VisibleRows();
    return m_lines.Count() > rows ? m_lines.Count() - rows : 0;
}

// Callers may pass a line past the end; it is capped here. Arriving at the last possible top
// switches following on, stopping above it switches it off.
void MyColourLog::ScrollToLine(size_t top)
{
    const size_t last = LastTop();
    m_top = std::min(top, last);
    m_following = m_top == last;
    ShowScrollPosition();
    Refresh();
}

bool MyColourLog::SetBackgroundColour(const wxColour& colour)
{
    StyleScrollBars(*this, colour);
    return wxWindow::SetBackgroundColour(colour);
}

bool MyColourLog::SetFont(const wxFont& font)
{
    m_charWidths.clear();
    return wxWindow::SetFont(font);
}

// Each code point is measured on its first use and then looked up. The width is at least one
// pixel, even where the font reports none.
int MyColourLog::CharWidth(char32_t code)
{
    const auto known = m_charWidths.find(code);
    if (known != m_charWidths.end())
        return known->second;
    const int width = std::max(1, GetTextExtent(wxString(wxUniChar(static_cast<wxUint32>(code)))).x);
    m_charWidths.emplace(code, width);
    return width;
}

// Takes its widths from the same CharWidth as OnPaint's search for the visible span, so the scroll
// range and the drawing agree.
int MyColourLog::TextWidth(const std::string& utf8)
{
    return LineWidth(utf8, [this](char32_t code) { return CharWidth(code); });
}

// Both margins belong to the range: a widest line of 900 pixels in a view of 600 gives 900 + 6 -
// 600 = 306. It is 0 when everything fits.
int MyColourLog::LastLeft() const
{
    return std::max(0, m_widest + 2 * kTextMargin - GetClientSize().x);
}

void MyColourLog::ScrollSideways(int left)
{
    m_left = std::clamp(left, 0, LastLeft());
    ShowScrollPosition();
    Refresh();
}

// The vertical bar counts lines, the horizontal one pixels; OnScroll reads an event's position in
// the same units.
void MyColourLog::ShowScrollPosition()
{
    SetScrollbar(wxVERTICAL, static_cast<int>(m_top), static_cast<int>(VisibleRows()),
                 static_cast<int>(m_lines.Count()));
    SetScrollbar(wxHORIZONTAL, m_left, GetClientSize().x, m_widest + 2 * kTextMargin);
}

size_t MyColourLog::LineAtY(int y) const
{
    if (m_lines.Count() == 0)
        return 0;
    const long row = y < 0 ? -1 - (-y - 1) / LineHeight() : y / LineHeight();
    const long index = static_cast<long>(m_top) + row;
    return static_cast<size_t>(std::clamp(index, 0L, static_cast<long>(m_lines.Count()) - 1));
}

wxString MyColourLog::SelectedText() const
{
    if (!m_hasSelection || m_lines.Count() == 0)
        return wxString();
    // After an upward drag the caret lies before the anchor, so the ends are sorted before they
    // become indices.
    const uint64_t first = std::min(m_anchor, m_caret) - m_lines.Dropped();
    const uint64_t last = std::max(m_anchor, m_caret) - m_lines.Dropped();
    std::string text;
    for (size_t index = static_cast<size_t>(first); index <= last && index < m_lines.Count(); ++index)
    {
        const std::string& line = m_lines.At(index).text;
        // npos + 1 is 0: a line of blanks copies as an empty one.
        text.append(line, 0, line.find_last_not_of(' ') + 1);
        text += '\n';
    }
    return wxString::FromUTF8(text);
}

// The caret is the number of the last line held now, so lines appended later are not selected.
void MyColourLog::SelectAll()
{
    if (m_lines.Count() == 0)
        return;
    m_hasSelection = true;
    m_anchor = m_lines.Dropped();
    m_caret = m_lines.Dropped() + m_lines.Count() - 1;
    Refresh();
}

void MyColourLog::Copy() const
{
    const wxString text = SelectedText();
    if (text.empty() || !wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the data object, so it is not deleted here. With nothing
    // selected the method has returned already and the old clipboard content stays.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

void MyColourLog::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const auto widthOf = [this](char32_t code) { return CharWidth(code); };
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetPen(*wxTRANSPARENT_PEN);
    const int height = LineHeight();
    const wxSize client = GetClientSize();
    const uint64_t selFirst = std::min(m_anchor, m_caret);
    const uint64_t selLast = std::max(m_anchor, m_caret);
    for (size_t index = m_top; index < m_lines.Count(); ++index)
    {
        const int y = static_cast<int>(index - m_top) * height;
        // Stops at the first row that starts below the view, so a last row only partly in view is
        // still drawn.
        if (y >= client.y)
            break;
        const ColourLogLines::Line& line = m_lines.At(index);
        const uint64_t number = m_lines.Dropped() + index;
        if (m_hasSelection && number >= selFirst && number <= selLast)
        {
            dc.SetBrush(wxBrush(palette::kLogSelection));
            dc.DrawRectangle(0, y, client.x, height);
        }
        dc.SetTextForeground(wxColour(line.colour.r, line.colour.g, line.colour.b));
        // Pixel 0 of the view lies m_left - 3 pixels into the line. With m_left at 103 that is
        // 100; a span starting at x 96 is then drawn at 3 - 103 + 96 = -4, its first character
        // partly cut off.
        const VisibleSpan span = FindVisibleSpan(line.text, m_left - kTextMargin, client.x, widthOf);
        dc.DrawText(wxString::FromUTF8(line.text.data() + span.begin, span.end - span.begin),
                    kTextMargin - m_left + span.x, y);
    }
}

void MyColourLog::OnSize(wxSizeEvent& event)
{
    // A new height changes how many rows fit: a view that follows the end stays there, another
    // keeps its top unless that would leave rows empty.
    m_top = m_following ? LastTop() : std::min(m_top, LastTop());
    m_left = std::min(m_left, LastLeft());
    ShowScrollPosition();
    Refresh();
    event.Skip();
}

void MyColourLog::OnScroll(wxScrollWinEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (event.GetOrientation() == wxHORIZONTAL)
    {
        const int page = GetClientSize().x;
        // Dragging the thumb keeps this position; the other events replace it below. An arrow
        // moves by one line height in pixels, and ScrollSideways clamps the result.
        int left = event.GetPosition();
        if (type == wxEVT_SCROLLWIN_TOP)
            left = 0;
        else if (type == wxEVT_SCROLLWIN_BOTTOM)
            left = LastLeft();
        else if (type == wxEVT_SCROLLWIN_LINEUP || type == wxEVT_SCROLLWIN_LINEDOWN)
            left = m_left + (type == wxEVT_SCROLLWIN_LINEUP ? -LineHeight() : LineHeight());
        else if (type == wxEVT_SCROLLWIN_PAGEUP || type == wxEVT_SCROLLWIN_PAGEDOWN)
            left = m_left + (type == wxEVT_SCROLLWIN_PAGEUP ? -page : page);
        ScrollSideways(left);
        return;
    }
    const size_t rows = VisibleRows();
    // Steps up are tested against 0 first because the index is unsigned; steps down may overshoot,
    // as ScrollToLine caps them.
    size_t top = m_top;
    if (type == wxEVT_SCROLLWIN_TOP)
        top = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        top = LastTop();
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        top = m_top > 0 ? m_top - 1 : 0;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        top = m_top + 1;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        top = m_top > rows ? m_top - rows : 0;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        top = m_top + rows;
    else
        top = static_cast<size_t>(std::max(0, event.GetPosition()));
    ScrollToLine(top);
}

void MyColourLog::OnWheel(wxMouseEvent& event)
{
    if (event.GetWheelDelta() == 0)
        return;
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
    {
        ScrollSideways(m_left + event.GetWheelRotation() * event.GetLinesPerAction() * LineHeight() /
                                    event.GetWheelDelta());
        return;
    }
    // Turning the wheel away from the user gives a positive rotation and moves towards older
    // lines: 120 with a delta of 120 and 3 lines per action gives -3. The sum is signed so that it
    // can be held at 0 before the cast.
    const long lines = -static_cast<long>(event.GetWheelRotation()) * event.GetLinesPerAction() / event.GetWheelDelta();
    const long top = static_cast<long>(m_top) + lines;
    ScrollToLine(static_cast<size_t>(std::max(0L, top)));
}

void MyColourLog::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    if (m_lines.Count() == 0)
        return;
    const uint64_t number = m_lines.Dropped() + LineAtY(event.GetY());
    // A shifted press keeps the old anchor and moves only the caret: anchor 10 and a press on 15
    // select 10 to 15.
    if (!event.ShiftDown() || !m_hasSelection)
        m_anchor = number;
    m_caret = number;
    m_hasSelection = true;
    m_dragging = true;
    // With the capture, motion outside the window still arrives, which OnMotion needs to scroll
    // past an edge. It is taken once, to match the single release in OnLeftUp.
    if (!HasCapture())
        CaptureMouse();
    Refresh();
}

void MyColourLog::OnMotion(wxMouseEvent& event)
{
    if (!m_dragging || !event.LeftIsDown())
        return;
    // Dragged past an edge: the view moves a line that way.
    if (event.GetY() < 0 && m_top > 0)
        ScrollToLine(m_top - 1);
    else if (event.GetY() >= GetClientSize().y)
        ScrollToLine(m_top + 1);
    // Worked out after the scroll, since LineAtY counts from the new top line.
    m_caret = m_lines.Dropped() + LineAtY(event.GetY());
    Refresh();
}

void MyColourLog::OnLeftUp(wxMouseEvent&)
{
    m_dragging = false;
    if (HasCapture())
        ReleaseMouse();
}

// wxWidgets requires a window that captures the mouse to handle this loss. The capture is already
// gone, so only the drag ends and nothing is released.
void MyColourLog::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_dragging = false;
}

void MyColourLog::OnKeyDown(wxKeyEvent& event)
{
    // Control must be the only modifier: with Shift held as well, the key is passed on.
    const bool control = event.GetModifiers() == wxMOD_CONTROL;
    const int key = event.GetKeyCode();
    if (control && (key == 'C' || key == WXK_INSERT))
        Copy();
    else if (control && key == 'A')
        SelectAll();
    else
        event.Skip();
}
