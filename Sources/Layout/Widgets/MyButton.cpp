/*
 * Turns mouse and key input into a pressed look and a wxEVT_BUTTON, and paints the result by hand.
 * A left press runs Press, which may take the group's selection, and arms the button; the release
 * runs Click if it lands inside. Space and Enter do both at once. Handlers change members or
 * window colours and ask for a repaint, and Draw reads that state back when the paint event comes.
 */
#include "Layout/Widgets/MyButton.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

MyButton::MyButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                   const wxSize& size, long style, bool toggle, const wxColour& background,
                   const wxColour& foreground, const wxColour& pressedBackground,
                   const wxValidator& validator, const wxString& name)
    : m_toggle(toggle), m_background(background), m_foreground(foreground),
      m_pressedBackground(pressedBackground)
{
    // Set before Create, while no native window exists yet. With this style the system erases
    // nothing, so Draw must fill the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, style | wxBORDER_NONE, validator, name);
    SetLabel(label);
    SetBackgroundColour(background);
    SetForegroundColour(foreground);
    // Follows SetLabel because a size component left at -1 is filled from the best size, which is
    // measured from the label.
    SetInitialSize(size);

    Bind(wxEVT_ENTER_WINDOW, &MyButton::OnEnterWindow, this);
    Bind(wxEVT_LEAVE_WINDOW, &MyButton::OnLeaveWindow, this);
    Bind(wxEVT_LEFT_DOWN, &MyButton::OnLeftDown, this);
    // Some platforms report the second press of a quick pair only as a double click.
    Bind(wxEVT_LEFT_DCLICK, &MyButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &MyButton::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &MyButton::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &MyButton::OnKeyDown, this);
    Bind(wxEVT_PAINT, &MyButton::OnPaint, this);
    Bind(wxEVT_SIZE, &MyButton::OnSize, this);
}

// Keeps the look in the window's own colours, which Draw reads; a colour set from outside lasts
// only until the next call here.
void MyButton::ShowPressed(bool pressed)
{
    m_pressed = pressed;
    SetBackgroundColour(pressed ? m_pressedBackground : m_background);
    SetForegroundColour(pressed ? m_background : m_foreground);
    Refresh();
}

void MyButton::Toggle()
{
    ShowPressed(!m_pressed);
}

void MyButton::Select()
{
    ShowPressed(true);
    // Members are released through ShowPressed, not through a call that selects, so buttons
    // grouped with each other cannot recurse. This button must not be in its own group, or it
    // would be released again here.
    for (MyButton* member : m_group)
        member->ShowPressed(false);
}

// The group holds plain pointers and owns nothing, so each member must still exist whenever Select
// runs.
void MyButton::AddToGroup(MyButton* first, MyButton* second, MyButton* third)
{
    for (MyButton* member : {first, second, third})
        if (member)
            m_group.push_back(member);
}

void MyButton::SetLabel(const wxString& label)
{
    wxControl::SetLabel(label);
    Refresh();
}

void MyButton::SetIcon(const wxBitmap& icon)
{
    m_icon = icon;
    Refresh();
}

void MyButton::SetBitmap(const wxBitmap& bitmap)
{
    m_bitmap = bitmap;
    Refresh();
}

void MyButton::Draw(wxDC& dc)
{
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();

    // The transparent brush keeps the face just cleared; without hover the pen is transparent too
    // and the rectangle leaves no trace.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(m_hover ? wxPen(*wxWHITE, 1) : *wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size.x, size.y);

    const wxString text = GetLabelText();
    if (text.empty())
    {
        if (m_bitmap.IsOk())
            dc.DrawBitmap(m_bitmap, (size.x - m_bitmap.GetWidth()) / 2,
                          (size.y - m_bitmap.GetHeight()) / 2, true);
        // An unlabelled button ends here, so its icon is not drawn even when one is set.
        return;
    }
    if (m_icon.IsOk())
        dc.DrawBitmap(m_icon, size.x - 25, size.y / 2 - 5, true);
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.DrawLabel(text, wxRect(size), wxALIGN_CENTER);
}

wxSize MyButton::DoGetBestClientSize() const
{
    // A 60x16 text asks for 76x24; a 32x32 bitmap asks for 40x40, and the larger of each side
    // gives 76x40.
    wxSize best = GetTextExtent(GetLabelText()) + wxSize(16, 8);
    if (m_bitmap.IsOk())
        best.IncTo(m_bitmap.GetSize() + wxSize(8, 8));
    return best;
}

void MyButton::DoEnable(bool enable)
{
    // A disabled window hears nothing of the pointer, not even it leaving.
    if (!enable)
    {
        m_hover = false;
        // Drops a press in progress, so its release clicks nothing even if the button is enabled
        // again by then.
        m_armed = false;
        if (HasCapture())
            ReleaseMouse();
        Refresh();
    }
    wxControl::DoEnable(enable);
}

void MyButton::OnEnterWindow(wxMouseEvent& event)
{
    m_hover = true;
    Refresh();
    event.Skip();
}

void MyButton::OnLeaveWindow(wxMouseEvent& event)
{
    m_hover = false;
    Refresh();
    event.Skip();
}

void MyButton::Press()
{
    // A button without a group is left as it is; its owner decides in the click handler whether to
    // flip it.
    if (!m_pressed && !m_group.empty())
        Select();
    Refresh();
}

void MyButton::OnLeftDown(wxMouseEvent&)
{
    // The event is not skipped, so the focus is taken here; Space and Enter reach the button only
    // while it has it.
    SetFocus();
    Press();
    m_armed = true;
    // Held so that a release outside the button is seen and clicks nothing.
    if (!HasCapture())
        CaptureMouse();
}

void MyButton::OnLeftUp(wxMouseEvent& event)
{
    if (!m_armed)
        return;
    // Flag and capture are let go before Click, since the handler may open a modal window or
    // destroy this button. Nothing after Click may touch a member.
    m_armed = false;
    if (HasCapture())
        ReleaseMouse();
    if (wxRect(GetClientSize()).Contains(event.GetPosition()))
        Click();
}

// The capture is already gone, so it is not released again. wxWidgets expects a window that
// captures the mouse to handle this event.
void MyButton::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_armed = false;
}

void MyButton::OnKeyDown(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_SPACE:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Acts when the key goes down, so the repeats of a held key click again.
        Press();
        Click();
        break;
    default:
        event.Skip();
    }
}

void MyButton::Click()
{
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}

void MyButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(dc);
}

void MyButton::OnSize(wxSizeEvent& event)
{
    Refresh();
    Update();
    event.Skip();
}
