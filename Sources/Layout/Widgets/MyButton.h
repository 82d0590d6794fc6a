#pragma once
// A flat button that paints itself: its face, its label, a white outline while
// the pointer is over it and an optional icon at its right end. It keeps a
// pressed (selected) state and can release the other members of a radio group.
//
// A click (left press, then release inside), Space or Enter raises wxEVT_BUTTON
// with the button's id; a grouped button that is not pressed is selected first,
// so the handler already sees it pressed.
#include <wx/bitmap.h>
#include <wx/control.h>

#include <vector>

class MyButton : public wxControl
{
public:
    MyButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
             const wxSize& size, long style, bool toggle, const wxColour& background,
             const wxColour& foreground, const wxColour& pressedBackground,
             const wxValidator& validator = wxDefaultValidator, const wxString& name = "button");

    // Flips the pressed state: pressed shows the pressed face with the label in
    // the normal face colour, released the normal colours.
    void Toggle();
    // Shows this button pressed and every member of its group released; no event.
    void Select();
    // Adds the non-null buttons to this button's group. Membership is one way: a
    // radio group of n buttons calls this on each member with all the others.
    void AddToGroup(MyButton* first, MyButton* second = nullptr, MyButton* third = nullptr);

    // Repaints, since the label is drawn by the button itself.
    void SetLabel(const wxString& label) override;

    bool IsPressed() const { return m_pressed; }
    // The toggle flag given at construction; the owner flips such a button itself.
    bool IsToggle() const { return m_toggle; }

    // Drawn beside the label with its top-left corner at (width - 25, height / 2 - 5).
    void SetIcon(const wxBitmap& icon);
    const wxBitmap& GetIcon() const { return m_icon; }
    // Drawn centred, in place of the label, while the label is empty.
    void SetBitmap(const wxBitmap& bitmap);
    const wxBitmap& GetBitmap() const { return m_bitmap; }

    // Paints the button as it stands into dc, which covers the client area.
    void Draw(wxDC& dc);

protected:
    wxSize DoGetBestClientSize() const override;
    void DoEnable(bool enable) override;

private:
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    // What a press does before the click: a grouped button takes the selection.
    void Press();
    // Raises wxEVT_BUTTON; the handler may destroy this button.
    void Click();
    void ShowPressed(bool pressed);

    wxBitmap m_icon;
    wxBitmap m_bitmap;
    bool m_pressed = false;
    bool m_hover = false;
    // A left press on the button waits for its release.
    bool m_armed = false;
    bool m_toggle;
    std::vector<MyButton*> m_group;
    wxColour m_background;
    wxColour m_foreground;
    wxColour m_pressedBackground;
};
