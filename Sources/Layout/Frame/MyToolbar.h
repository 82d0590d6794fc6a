#pragma once
// The main frame's grey row of bitmap buttons. It only holds them: the frame
// binds each one's wxEVT_BUTTON (the HIGH toggle's wxEVT_TOGGLEBUTTON) to its own
// handler and enables and disables them as its view changes.
//
// The buttons are created, and so reached by the keyboard, in the order of the
// fields below; on screen the OSD button stands right after the HIGH toggle.
// The web, OSD, enter-advanced, exit-advanced and full-view buttons start
// disabled, the HIGH toggle released.
#include <wx/panel.h>

class wxBitmapButton;
class wxBitmapToggleButton;

class MyToolbar : public wxPanel
{
public:
    MyToolbar(wxWindow* parent, const wxSize& size);

    wxBitmapButton* const m_pRescanButton;
    wxBitmapButton* const m_pSerialButton;
    wxBitmapButton* const m_pFirmwareButton;
    wxBitmapButton* const m_pWebButton;
    wxBitmapToggleButton* const m_pHighToggle;
    wxBitmapButton* const m_pSourcePaneButton;
    wxBitmapButton* const m_pLogPaneButton;
    wxBitmapButton* const m_pOsdButton;
    wxBitmapButton* const m_pEnterAdvancedButton;
    wxBitmapButton* const m_pExitAdvancedButton;
    wxBitmapButton* const m_pFullViewButton;
    wxBitmapButton* const m_pInfoButton;

private:
    void OnSize(wxSizeEvent& event);

    wxBitmapButton* MakeButton(const wxString& image);
};
