#pragma once
// A horizontal slider that paints its own grey track and round thumb and keeps
// its own value, 0 to the maximum. Every change is queued to the parent as
// MYEVT_SLIDER: id = the id given, int = the value, string = the reason:
//   ""                 a drag step, an arrow-key step, SetValue with no reason
//   "MouseReleased"    the drag ended with the button released (value unchanged)
//   "MouseLeftWindow"  the drag ended with the pointer leaving; the value is
//                      read back from the thumb's place, which can differ by
//                      a step or two where the track has fewer pixels than steps
//   "KeyUP"            a key was released while the slider had the focus
// The centre-return form (minimum = maximum = -1: values 0..2, resting at 1)
// springs back to 1 and reports "Released", "Returned" and "KeyUp" instead.
// A disabled slider looks the same and takes no input. A centre-return
// slider held off its middle (by the pointer or a key) springs back when it
// loses the keyboard or is released from outside (ReleaseHeld).
#include <wx/control.h>

#include "Layout/Widgets/ControlHolder.h"
#include "Layout/Widgets/Palette.h"

class MySlider : public wxControl, public ControlHolder
{
public:
    MySlider(wxWindow* parent, wxWindowID id, int value, int minimum, int maximum,
             const wxPoint& pos, const wxSize& size, const wxColour& thumbColour,
             const wxColour& background, long style = wxTAB_TRAVERSAL, const wxString& name = "slider");

    // Moves the thumb to value and queues it with the reason, also when the value
    // is unchanged. A value below 0 or above the maximum is refused: false, no event.
    bool SetValue(int value, const wxString& reason);
    int GetValue() const { return m_value; }

    // A new maximum also sets the drag unit; the thumb follows at the next SetValue.
    void SetMax(int maximum);
    int GetMax() const { return m_max; }
    bool IsCentreReturn() const { return m_spring; }
    // A centre-return slider off its middle goes back, reporting "Released"
    // after a drag and "KeyUp" after a key; any other slider holds nothing.
    void ReleaseHeld() override;

    // Paints the slider as it stands into dc, which covers the client area.
    void Draw(wxDC& dc);

protected:
    wxSize DoGetBestClientSize() const override;

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnMouseMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnKillFocus(wxFocusEvent& event);

    void Send(int value, const wxString& reason);
    // Ends a drag or a key press: the centre-return form goes back to its middle.
    void Finish(const wxString& springReason, const wxString& reason);

    wxWindow* m_pTarget;
    wxColour m_trackColour = palette::kTrack;
    wxColour m_thumbColour;
    int m_id;
    bool m_spring = false;
    int m_thumbX = 8;
    int m_centreY = 0;
    int m_anchorX = 8;
    int m_savedThumbX = 8;
    int m_min;
    int m_max;
    int m_width = 0;
    int m_height = 0;
    int m_trackX = 4;
    int m_trackY = 0;
    int m_trackWidth = 0;
    int m_trackHeight = 8;
    int m_value = 0;
    int m_lastSent = -1;
    bool m_dragging = false;
    double m_pixelsPerStep = 0.0;
};
