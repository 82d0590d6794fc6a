#include "Layout/Frame/FramePlacement.h"

#include <wx/display.h>
#include <wx/toplevel.h>

void FramePlacement::FillWorkArea()
{
    // The work area itself: growing it by the few pixels a Windows frame
    // border takes would push the frame's edges off the screen here.
    const wxRect area = WorkArea();
    m_maximized = true;
    m_restoreRect = area;
    m_frame.SetSize(area);
}

void FramePlacement::ToggleMaximized()
{
    if (m_maximized)
    {
        m_frame.Move(m_restoreRect.GetPosition());
        m_frame.SetSize(m_restoreRect.width, -1);
        m_frame.SetSize(-1, m_restoreRect.height);
        m_maximized = false;
    }
    else
    {
        const wxRect area = WorkArea();
        m_restoreRect = wxRect(m_frame.GetPosition(), m_frame.GetClientSize());
        m_frame.SetSize(area);
        m_maximized = true;
    }
    m_frame.Refresh();
    m_frame.Update();
}

wxRect FramePlacement::WorkArea() const
{
    const int display = wxDisplay::GetFromWindow(&m_frame);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}
