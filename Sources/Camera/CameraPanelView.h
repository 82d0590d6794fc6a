#pragma once
// What the camera control needs of the properties panel's window; the panel
// implements it. Without a view the table works all the same (tests, start-up).
#include <wx/string.h>

class CameraPage;

class CameraPanelView
{
public:
    virtual ~CameraPanelView() = default;

    // Clears the info line and writes the text in yellow.
    virtual void ShowCameraInfo(const wxString& text) = 0;
    // Enables or disables the keypad, tab buttons and page book; disabled,
    // the info line is cleared and read-only.
    virtual void EnableControls(bool on) = 0;
    // Presses the BASIC tab and shows its page, which becomes the current
    // page; the page.
    virtual CameraPage* ShowBasicPage() = 0;
    // The page shown, the one a selection hands its record to; null when none.
    virtual CameraPage* CurrentPage() const = 0;
    // The hourglass over a long camera operation; calls nest.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    // Holds the panel's drawing while several controls change; calls nest.
    virtual void FreezePanel() = 0;
    virtual void ThawPanel() = 0;
};
