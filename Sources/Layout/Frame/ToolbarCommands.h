#pragma once
// The tool-bar buttons that act on their own, bound when made: the current
// camera's web page, the firmware update, adding the cameras of a serial
// line, the about box and the HIGH toggle (the cameras ticked from then on
// send their high-bandwidth pictures). The serial, firmware and info
// buttons' dialogs do not open inside a camera's wait: each click waits its
// turn with the operator's boxes.
#include <wx/string.h>

#include <memory>

class BrowserLauncher;
class CameraControl;
class CameraSourceTable;
class MyCameraSource;
class MySimpleWindow;
class MyToolbar;
class wxWindow;

class ToolbarCommands
{
public:
    // frame parents the boxes and dialogs; video holds the camera control.
    ToolbarCommands(wxWindow& frame, MyToolbar& toolbar, MySimpleWindow& video, CameraSourceTable& sources);
    ~ToolbarCommands();

    // Replaces the way the web page is opened.
    void SetBrowserLauncher(std::unique_ptr<BrowserLauncher> launcher);
    // The update dialog for that camera, from the camera list's menu; the
    // dialog's loop may change the table, so it takes the source as it is now.
    void UpdateCamera(MyCameraSource source);

private:
    void OpenWebPage();
    void UpdateFirmware();
    void AddSerialCameras();
    void ShowInfo();
    void SetHighBandwidth(bool high);
    // Shows the update dialog for the source (null: the dialog lists the ports).
    void RunUpdateDialog(const wxString& title, const MyCameraSource* source);
    CameraControl* Control() const;

    wxWindow& m_frame;
    MyToolbar& m_toolbar;
    MySimpleWindow& m_video;
    CameraSourceTable& m_sources;
    std::unique_ptr<BrowserLauncher> m_pBrowser;
};
