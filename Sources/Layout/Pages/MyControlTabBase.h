#pragma once
// Base of the settings pages in the properties panel's page book. A page shows
// one camera record (a slot of the camera control) and keeps, for each camera it
// showed, the values that camera was last read or saved with (the shown one's
// in m_saved). Showing the record, the labels' colours
// and REVERT are the settings engine's, run by the page that derives from this.
//
// The row builders make every labelled row alike: fixed sizes, colours and ids.
// A setting with control id N has its label at N-1 and its value text at N+1;
// further buttons sit at N+1, N+2 or N+3 as each builder says. A page adds its
// id offset to the ids it passes; the jog rows have fixed ids and come once per
// page. Ids repeat across pages, so controls are looked up inside the page
// (FindControl), never across the application.
//
// GUI thread only.
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include "Camera/CameraInfo.h"
#include "Camera/CameraPage.h"
#include "Layout/Widgets/IdleWhileShown.h"

class MyButton;
class MyProperties;
class wxBoxSizer;
class wxSizer;

constexpr int ID_FOCUS_JOG_LABEL = 9117;
constexpr int ID_FOCUS_JOG = 9118;
constexpr int ID_FOCUS_JOG_FAR = 9119;  // ">"
constexpr int ID_FOCUS_JOG_NEAR = 9120; // "<"
constexpr int ID_ZOOM_JOG_LABEL = 9124;
constexpr int ID_ZOOM_JOG = 9125;

class MyControlTabBase : public IdleWhileShown<wxScrolled<wxPanel>>, public CameraPage
{
public:
    // No window yet: Create makes it in the page book.
    MyControlTabBase();
    ~MyControlTabBase() override;

    // Makes the page's window in the book: a scrolled panel named "panel" on
    // (36, 36, 36) with one vertical sizer (PageSizer), clearing its background
    // on paint and refreshing on size. owner sends the page's commands.
    bool Create(wxWindow* book, MyProperties* owner);

    // SetCamera and SetSavedValues are the deriving page's.
    // SAVE: the whole record (series name and model flags included) becomes
    // the saved values, then SetCamera(record, true). Nothing without a record.
    virtual void SaveValues() = 0;

    // The control with that id on this page, or null.
    wxWindow* FindControl(int id) const;

    // The page's own ids are its base ids plus this; 0 on the settings pages.
    int m_idOffset = 0;
    MyProperties* m_pOwner = nullptr;
    wxString m_address;            // empty: no camera attached, handlers do nothing
    CameraInfo* m_pCamera = nullptr; // a table slot, never owned
    CameraInfo m_saved;            // the shown camera's saved values; its transport pointer is not owned

    wxBoxSizer* PageSizer() const { return m_pPageSizer; }

    // Row builders: each appends one horizontal row to sizer and returns it;
    // the page is the parent of every control.
    // line, title, line
    wxBoxSizer* AddTitleRow(wxSizer* sizer, const wxString& title, const wxFont& font);
    // label id-1; buttons id+1 and id+2 in one radio group, in buttonFont, or in
    // labelFont when buttonFont is wxNullFont
    wxBoxSizer* AddSwitchRow(wxSizer* sizer, int id, const wxString& label, const wxString& first,
                             const wxString& second, const wxFont& labelFont, const wxFont& buttonFont);
    // label id-1, slider id (0..maximum at value), value text id+1 in the
    // column every row's box starts at (so a page's boxes line up)
    wxBoxSizer* AddSliderRow(wxSizer* sizer, int id, int value, int maximum, const wxString& label,
                             const wxColour& sliderColour, const wxFont& font);
    // label 9124, centre-return slider 9125, end label
    wxBoxSizer* AddZoomJogRow(wxSizer* sizer, const wxString& left, const wxString& right,
                              const wxColour& sliderColour, const wxFont& font);
    // label id-1, "<" id+3, slider id (0..255 at 128), ">" id+2, value text id+1
    // in the boxes' column
    wxBoxSizer* AddGainRow(wxSizer* sizer, int id, const wxString& label, const wxColour& sliderColour,
                           const wxFont& font);
    // label 9117, "<" 9120, centre-return slider 9118, ">" 9119, end label
    wxBoxSizer* AddFocusJogRow(wxSizer* sizer, const wxString& left, const wxString& right,
                               const wxColour& sliderColour, const wxFont& font);

    // The SAVE and REVERT buttons, centred side by side at the top of the page:
    // SAVE runs SaveValues, REVERT runs OnRevert.
    wxBoxSizer* AddSaveRevertRow(wxSizer* sizer, int saveId, int revertId, const wxFont& font);

    // Lays the page out and sizes its scroll area to its rows (10-pixel steps).
    void FinishLayout();

protected:
    // The REVERT button, pressed for the camera with that address.
    virtual void OnRevert(const wxString& askedAddress) = 0;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    wxWindow* AddLabel(wxSizer* row, int id, const wxString& text, const wxSize& size, long style,
                       const wxFont& font, int flags, int border);
    MyButton* AddButton(wxSizer* row, int id, const wxString& text, const wxSize& size, int flags,
                        int border);

    wxBoxSizer* m_pPageSizer = nullptr;
};
