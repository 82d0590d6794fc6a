#pragma once
// What a settings page does outside its controls and the camera: the REVERT
// question, the fixed waits between exchanges and the colour log. The program
// passes the modal box, a plain sleep and the log helper; tests their own.
#include <wx/string.h>

class PageServices
{
public:
    virtual ~PageServices() = default;

    // The OK / Cancel question with the exclamation icon; true for OK only.
    virtual bool Confirm(const wxString& text, const wxString& caption) = 0;
    // Blocks the page for the wait (the window does not repaint meanwhile).
    virtual void Sleep(int milliseconds) = 0;
    virtual void Log(const wxString& text) = 0;
};
