#pragma once
// The panel beside the live video that shows and drives the selected camera:
// from top to bottom the info line (address, model and ROM version), the
// keypad, the tab row (BASIC, PICTURE, COLOR, ADVANCED on screen) and the page
// book (pages "Basic" 0, "Preset" 1, "Advanced" 2, "Color" 3).
//
// It holds the one camera control (camera table, sender, listening
// socket) and is its window: every window that reaches the cameras
// reaches them through Control(). Until a camera is selected every key, tab
// and the book are disabled.
//
// A tab reads its page's settings from the current camera and waits for the
// answer with the event loop running; one read runs at a time (a tab clicked
// meanwhile is refused), and the record read is shown only if it is still the
// current one afterwards. A read the current camera does not answer is logged
// once, and the page then shows and drives that camera's record as held.
#include <wx/panel.h>

#include <memory>

#include "Camera/CameraControl.h"
#include "Camera/CameraPanelView.h"
#include "Layout/Keypad/KeypadControls.h"
#include "Layout/Pages/MyControlTabBase.h"

class MyButton;
class wxBoxSizer;
class wxSimplebook;
class wxTextCtrl;

class MyProperties : public wxPanel, public CameraPanelView
{
public:
    static constexpr int kPageBasic = 0;
    static constexpr int kPagePicture = 1;
    static constexpr int kPageAdvanced = 2;
    static constexpr int kPageColor = 3;
    static constexpr int kPageCount = 4;

    // The camera control listens on and sends to the two VISCA ports (tests pass others).
    MyProperties(wxWindow* parent, const wxSize& size, unsigned short viscaListenPort = VISCA_UDP_PORT,
                 unsigned short viscaCameraPort = VISCA_UDP_PORT);
    ~MyProperties() override;

    CameraControl& Control() { return *m_pControl; }
    const CameraControl& Control() const { return *m_pControl; }

    // The keys as the keypad mode says; the main frame's camera-menu button
    // calls it after setting the mode.
    void UpdateKeypad() { m_pKeypad->UpdateKeypad(); }
    KeypadControls& Keypad() { return *m_pKeypad; }

    MyControlTabBase* Page(int index) const { return m_pPages[index]; }
    // Reads the page the book shows from the current camera, as its tab does:
    // for when something else (advanced mode) may have changed the camera.
    void ReadShownPage();

    // CameraPanelView
    void ShowCameraInfo(const wxString& text) override;
    void EnableControls(bool on) override;
    CameraPage* ShowBasicPage() override;
    // The page the book shows.
    MyControlTabBase* CurrentPage() const override;
    void BeginBusy() override;
    void EndBusy() override;
    void FreezePanel() override;
    void ThawPanel() override;

    wxTextCtrl* m_pInfoText = nullptr;
    MyButton* m_pBasicTab = nullptr;
    MyButton* m_pPictureTab = nullptr;
    MyButton* m_pAdvancedTab = nullptr;
    MyButton* m_pColorTab = nullptr;
    wxSimplebook* m_pSimpleBook = nullptr;

private:
    using BlockRead = bool (*)(CameraSender&, CameraInfo*);

    void CreateControls(wxBoxSizer* sizer);
    void CreateTabs(wxBoxSizer* sizer, const wxFont& keypadFont);
    void CreatePages(wxBoxSizer* sizer);
    KeypadTarget KeypadTargetNow();

    void OnPaint(wxPaintEvent& event);
    void OnTabBasic(wxCommandEvent& event);
    void OnTabPicture(wxCommandEvent& event);
    void OnTabAdvanced(wxCommandEvent& event);
    void OnTabColor(wxCommandEvent& event);
    // Shows the page, makes it current and, with a current record, reads its
    // settings and shows them as the page's new baseline.
    void ShowPage(int index);

    std::unique_ptr<CameraControl> m_pControl;
    std::unique_ptr<KeypadControls> m_pKeypad;
    MyControlTabBase* m_pPages[kPageCount] = {};
    // The tab whose read is under way, null when none.
    MyButton* m_pReadingTab = nullptr;
};
