/*
 * Keeps a value and its thumb position together and turns pointer and key input into events for
 * the parent. Drags and outside callers go through SetValue, which stores the value, places the
 * thumb and calls Send. Arrow keys change the value themselves and send it only if it differs from
 * the last one sent. The end of a drag or key press goes through Finish, which re-centres a
 * centre-return slider and otherwise repeats the value with a reason.
 */
#include "Layout/Widgets/MySlider.h"

#include <wx/dcbuffer.h>

#include <cmath>

#include "Common/Events.h"
#include "Layout/Widgets/Palette.h"
#include "Layout/Widgets/SliderMath.h"

namespace {
constexpr int kThumbDiameter = 12;
constexpr int kGrabRadius = 8;
}

MySlider::MySlider(wxWindow* parent, wxWindowID id, int value, int minimum, int maximum,
                   const wxPoint& pos, const wxSize& size, const wxColour& thumbColour,
                   const wxColour& background, long style, const wxString& name)
    : m_pTarget(parent), m_thumbColour(thumbColour), m_id(id), m_min(minimum), m_max(maximum)
{
    // The pair -1, -1 is a request for the centre-return form, not a range; the value passed in is
    // then ignored.
    if (minimum == -1 && maximum == -1)
    {
        m_spring = true;
        m_min = 0;
        m_max = 2;
        value = 1;
    }
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, style | wxBORDER_NONE, wxDefaultValidator, name);
    SetBackgroundColour(background);
    SetInitialSize(size);

    // Read after the size is settled. A client width of 200 gives a track of 192 pixels, which
    // over the range 0..2 makes 96 pixels a step.
    const wxSize client = GetClientSize();
    m_width = client.x;
    m_height = client.y;
    m_trackY = m_height / 2 - 4;
    m_trackWidth = m_width - 8;
    m_centreY = m_height / 2;
    m_value = value;
    m_pixelsPerStep = slidermath::PixelsPerStep(m_trackWidth, m_min, m_max);

    Bind(wxEVT_SIZE, &MySlider::OnSize, this);
    Bind(wxEVT_PAINT, &MySlider::OnPaint, this);
    Bind(wxEVT_MOTION, &MySlider::OnMouseMotion, this);
    Bind(wxEVT_LEFT_DOWN, &MySlider::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &MySlider::OnLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, &MySlider::OnRightDown, this);
    Bind(wxEVT_LEAVE_WINDOW, &MySlider::OnLeaveWindow, this);
    Bind(wxEVT_CHAR_HOOK, &MySlider::OnCharHook, this);
    Bind(wxEVT_KEY_UP, &MySlider::OnKeyUp, this);
    Bind(wxEVT_KILL_FOCUS, &MySlider::OnKillFocus, this);

    // Places the thumb for the first time and also queues an event, so the parent hears the
    // starting value.
    SetValue(value, wxString());
    Refresh();
}

bool MySlider::SetValue(int value, const wxString& reason)
{
    if (value > m_max || value < 0)
        return false;
    m_value = value;
    // The anchor moves with the thumb, so the next drag step is measured from the new position and
    // not from where the drag began.
    m_thumbX = m_anchorX = m_savedThumbX = slidermath::ThumbX(m_width, value, m_max);
    Refresh();
    Send(value, reason);
    return true;
}

void MySlider::SetMax(int maximum)
{
    m_max = maximum;
    m_pixelsPerStep = slidermath::PixelsPerStep(m_trackWidth, m_min, m_max);
}

void MySlider::Send(int value, const wxString& reason)
{
    QueueCommandEvent(m_pTarget, MYEVT_SLIDER, reason, value, m_id);
    // Lets OnCharHook tell a real step from a key that changed nothing. It starts at -1, which no
    // accepted value equals.
    m_lastSent = value;
}

void MySlider::Finish(const wxString& springReason, const wxString& reason)
{
    // The middle is half the maximum in whole numbers: 2 / 2 = 1.
    if (m_spring)
        SetValue(m_max / 2, springReason);
    else
        Send(m_value, reason);
}

void MySlider::Draw(wxDC& dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();

    dc.SetBrush(wxBrush(m_trackColour));
    dc.SetPen(wxPen(m_trackColour, 1));
    dc.DrawRectangle(m_trackX, m_trackY, m_trackWidth, m_trackHeight);

    dc.SetBrush(wxBrush(m_thumbColour));
    dc.SetPen(wxPen(*wxWHITE, 2));
    dc.DrawEllipse(m_thumbX - kThumbDiameter / 2, m_centreY - kThumbDiameter / 2, kThumbDiameter,
                   kThumbDiameter);
}

wxSize MySlider::DoGetBestClientSize() const
{
    return wxSize(100, 20);
}


void MySlider::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Draw(dc);
}

void MySlider::OnSize(wxSizeEvent& event)
{
    // The centre line and the drag unit keep their first values; the thumb
    // follows the new width at the next value.
    const wxSize client = GetClientSize();
    m_width = client.x;
    m_height = client.y;
    m_trackY = m_height / 2 - 4;
    m_trackWidth = m_width - 8;
    Refresh();
    event.Skip();
}

void MySlider::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    const double distance = std::hypot(event.GetX() - m_thumbX, event.GetY() - m_centreY);
    // The grab radius is 2 pixels wider than the drawn thumb's 6. With the thumb at (50, 10), a
    // press at (55, 14) is about 6.4 away and grabs it; a press further off only takes the focus
    // and never makes the thumb jump.
    if (distance < kGrabRadius)
    {
        m_dragging = true;
        m_anchorX = m_thumbX;
    }
}

void MySlider::OnMouseMotion(wxMouseEvent& event)
{
    if (!m_dragging || !event.Dragging())
        return;
    // At width 200 the centre-return thumb rests at x 100. With the pointer at 150 the distance is
    // 50, and 50 / 96 + 0.5 truncates to one step, so the value goes from 1 to 2 and the thumb to
    // 192.
    const auto target =
        slidermath::DragTarget(m_value, event.GetX() - m_anchorX, m_pixelsPerStep, m_min, m_max);
    if (target)
        SetValue(*target, wxString());
    Refresh();
}

void MySlider::OnLeftUp(wxMouseEvent&)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    Finish("Released", "MouseReleased");
    m_savedThumbX = m_thumbX;
}

void MySlider::OnLeaveWindow(wxMouseEvent& event)
{
    event.Skip();
    if (!m_dragging)
        return;
    // The slider holds no capture, so leaving ends the drag. What is
    // reported is the value read back from where the thumb was last put.
    m_dragging = false;
    m_thumbX = m_savedThumbX;
    // The centre-return form needs no reading back, as Finish replaces its value with the middle.
    if (!m_spring)
        m_value = slidermath::ValueAtThumb(m_width, m_savedThumbX, m_max);
    Finish("Returned", "MouseLeftWindow");
    Refresh();
    Update();
}

void MySlider::OnRightDown(wxMouseEvent&) {}

// Steps stop at the ends, so a held key goes quiet there: Right takes a centre-return slider from
// 1 to 2 and sends once, and the repeats change nothing.
void MySlider::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_LEFT:
        if (m_value > 0)
            --m_value;
        break;
    case WXK_RIGHT:
        if (m_value < m_max)
            ++m_value;
        break;
    // Consumed without effect, so that they do not move the focus away.
    case WXK_UP:
    case WXK_DOWN:
        break;
    default:
        // Tab and the rest go on to navigation and the parent.
        event.Skip();
    }
    m_thumbX = slidermath::ThumbX(m_width, m_value, m_max);
    Refresh();
    if (m_value != m_lastSent)
    {
        Send(m_value, wxString());
        m_anchorX = m_savedThumbX = m_thumbX;
    }
}

void MySlider::OnKeyUp(wxKeyEvent& event)
{
    // Runs for the release of any key, even one that left the value alone.
    Finish("KeyUp", "KeyUP");
    event.Skip();
}

void MySlider::ReleaseHeld()
{
    // Any other slider is left alone, even in the middle of a drag.
    if (!m_spring)
        return;
    if (m_dragging)
    {
        // Cleared first, so the button's later release finds no drag and reports nothing more.
        m_dragging = false;
        Finish("Released", "MouseReleased");
        m_savedThumbX = m_thumbX;
    }
    else if (m_value != m_max / 2)
    {
        Finish("KeyUp", "KeyUP");
    }
}

// The key's release goes elsewhere now.
void MySlider::OnKillFocus(wxFocusEvent& event)
{
    ReleaseHeld();
    event.Skip();
}
