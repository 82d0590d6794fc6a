/*
 * Binds five tool-bar buttons to their commands and carries those commands out. The web button and
 * the HIGH toggle act at once, while the serial, firmware and info buttons go through
 * OperatorBoxes, which may run them later. Both ways into the firmware update, the button and
 * UpdateCamera, meet in RunUpdateDialog. The camera control is fetched from the video area for
 * each command and may be null.
 */
#include "Layout/Frame/ToolbarCommands.h"

#include <wx/bmpbuttn.h>
#include <wx/tglbtn.h>

#include <utility>

#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"
#include "Connections/CameraSourceTable.h"
#include "Layout/Frame/MyInfoDialog.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/SerialDialog/MySerialPort.h"
#include "Layout/Update/MyUpdateDlg.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Layout/Widgets/OperatorBoxes.h"
#include "Layout/Widgets/Palette.h"
#include "Platform/Browser/SystemBrowserLauncher.h"
#include "Platform/Browser/WebHost.h"
#include "Platform/SerialPorts/SerialPortList.h"

ToolbarCommands::ToolbarCommands(wxWindow& frame, MyToolbar& toolbar, MySimpleWindow& video,
                                 CameraSourceTable& sources)
    : m_frame(frame), m_toolbar(toolbar), m_video(video), m_sources(sources),
      m_pBrowser(std::make_unique<SystemBrowserLauncher>())
{
    m_toolbar.m_pWebButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OpenWebPage(); });
    using Command = void (ToolbarCommands::*)();
    const std::pair<wxBitmapButton*, Command> asking[] = {
        {m_toolbar.m_pSerialButton, &ToolbarCommands::AddSerialCameras},
        {m_toolbar.m_pFirmwareButton, &ToolbarCommands::UpdateFirmware},
        {m_toolbar.m_pInfoButton, &ToolbarCommands::ShowInfo},
    };
    for (const auto& [button, command] : asking)
        button->Bind(wxEVT_BUTTON, [this, run = command](wxCommandEvent&) {
            // The member pointer is copied into run because a structured binding cannot be
            // captured directly in C++17, and because the command may run after this loop and the
            // click are over.
            OperatorBoxes::WhenNoExchange(m_frame, [this, run] { (this->*run)(); });
        });
    m_toolbar.m_pHighToggle->Bind(wxEVT_TOGGLEBUTTON,
                                  [this](wxCommandEvent& event) { SetHighBandwidth(event.IsChecked()); });
}

// Defined here, where BrowserLauncher is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
ToolbarCommands::~ToolbarCommands() = default;

void ToolbarCommands::SetBrowserLauncher(std::unique_ptr<BrowserLauncher> launcher)
{
    m_pBrowser = std::move(launcher);
}

CameraControl* ToolbarCommands::Control() const
{
    return m_video.Control();
}

void ToolbarCommands::UpdateCamera(MyCameraSource source)
{
    // The pointer refers to this function's own copy, which lives until the modal dialog has
    // returned.
    RunUpdateDialog("Update " + source.m_name, &source);
}

void ToolbarCommands::RunUpdateDialog(const wxString& title, const MyCameraSource* source)
{
    // Late datagrams must not be taken from the update's own exchanges. The
    // table may not be there yet; then there is nothing to switch.
    CameraControl* control = Control();
    if (control)
        control->NotifyLateDatagrams(false);
    MyUpdateDlg dialog(&m_frame, -1, "Update a firmware.", wxDefaultPosition, wxDefaultSize,
                       wxDEFAULT_DIALOG_STYLE, "dialogBox");
    dialog.SetTitle(title);
    // The dialog asks the table through this callback at the time it needs to know who holds a
    // port, so it sees changes made while it is open.
    dialog.SetPortHolders([this](int comPort) { return m_sources.HoldingPort(comPort); });
    dialog.InitSerial(source);
    dialog.ShowModal();
    // Switched on again only after the modal loop has ended, whatever the operator chose there.
    if (control)
        control->NotifyLateDatagrams(true);
}

void ToolbarCommands::AddSerialCameras()
{
    MySerialPort dialog(&m_frame, -1, "Connect to a serial port.", wxDefaultPosition, wxSize(500, 300));
    wxArrayString ports;
    EnumerateSerialPorts(ports);
    for (const wxString& port : ports)
        dialog.AppendPort(port);
    // Cancelling leaves the camera table untouched.
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Without a port there is nothing the cameras could be reached on.
    if (dialog.m_port < 1 || dialog.m_portText.empty())
        return;
    m_sources.AddSerialCameras(dialog.m_portText, dialog.m_port, dialog.m_baud, dialog.m_cameraCount);
}

void ToolbarCommands::UpdateFirmware()
{
    RunUpdateDialog("Update", nullptr);
}

void ToolbarCommands::OpenWebPage()
{
    CameraControl* control = Control();
    const CameraInfo* record = control ? control->Current().Record() : nullptr;
    // The address came from the network: only a plain host makes a URL.
    const wxString url = record && record->m_type == CAMERA_TYPE_IP ? WebPageUrl(record->m_address) : wxString();
    // No control, no current camera, a camera that is not an IP one and an address that makes no
    // URL all end here, with the same message as a failed launch.
    if (url.empty())
    {
        OperatorBoxes::Show("Failed to execute a web browswer.", "Message", &m_frame);
        return;
    }
    if (!m_pBrowser->Open(url))
        OperatorBoxes::Show("Failed to execute a web browswer.", "Message", &m_frame);
}

void ToolbarCommands::SetHighBandwidth(bool high)
{
    m_sources.SetHighBandwidth(high);
    // The background shows the toggle's state: light grey while high, otherwise the bar's own
    // grey.
    m_toolbar.m_pHighToggle->SetBackgroundColour(high ? palette::kLightGrey : palette::kMidGrey);
    m_toolbar.m_pHighToggle->Refresh();
}

void ToolbarCommands::ShowInfo()
{
    MyInfoDialog dialog(&m_frame, "Info", wxDefaultPosition, wxSize(300, 300));
    dialog.ShowModal();
}
