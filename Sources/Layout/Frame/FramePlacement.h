#pragma once
// Where the borderless main frame stands on the screen. It keeps its own
// maximised state: maximised, it fills the work area of its display;
// restored, it comes back to the place and size it had before.
#include <wx/gdicmn.h>

class wxTopLevelWindow;

class FramePlacement
{
public:
    explicit FramePlacement(wxTopLevelWindow& frame) : m_frame(frame) {}

    bool IsMaximized() const { return m_maximized; }
    // The start: the frame fills the work area, which is its restored place too.
    void FillWorkArea();
    // The caption bar's maximise button: restores a maximised frame, else
    // maximises it and keeps its place for the next restore.
    void ToggleMaximized();

private:
    wxRect WorkArea() const;

    wxTopLevelWindow& m_frame;
    bool m_maximized = true;
    wxRect m_restoreRect;
};
