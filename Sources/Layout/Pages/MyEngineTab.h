#pragma once
// A settings page whose controls are run by the settings engine over a row
// table: the page draws its rows; the engine sends, stores, paints labels,
// refreshes and reverts. The page forwards its slider, combo, button and
// label events to the engine, with the window ids as they are.
#include <memory>

#include "Layout/Pages/DialogPageServices.h"
#include "Layout/Pages/MyControlTabBase.h"
#include "Layout/Pages/PageControlsView.h"

class MyCombo;
class SettingsEngine;
struct PageTable;

class MyEngineTab : public MyControlTabBase
{
public:
    MyEngineTab();
    ~MyEngineTab() override;

    SettingsEngine& Engine() { return *m_engine; }

    // The engine's SetCamera; with reset the page is refreshed as well.
    void SetCamera(CameraInfo* record, bool reset) override;
    // After a read: every field but the series name and the two model flags
    // becomes the record's camera's saved values (the engine keeps other
    // cameras' for them).
    void SetSavedValues(const CameraInfo* record) override;
    void SaveValues() override;

protected:
    enum Events
    {
        SLIDERS_ONLY,
        ALL_EVENTS, // sliders, combo boxes and buttons
    };

    // After the controls are built: runs the table on them, gives the value
    // boxes one width that fits every text and the combo rows' labels one
    // width that fits the longest (110 at least), registers its reset labels, binds the
    // clickable labels and the page's events.
    void StartEngine(PageTable table, Events events);

    // A label (id - 1, 110 x 24) and a read-only box (id, 152 x 20) in one row;
    // boxFont wxNullFont keeps the system's control font.
    MyCombo* AddComboRow(wxSizer* sizer, int id, const wxString& label, const wxArrayString& choices,
                         const wxString& initial, const wxFont& labelFont, const wxFont& boxFont);
    // Presses the first (index 0) or second button of a switch row.
    void SelectSwitch(int rowId, int index);

    void OnRevert(const wxString& askedAddress) override;

private:
    // True when the labels were widened.
    bool FitComboLabels();
    void BindLabelClicks();
    void OnSliderChanged(wxCommandEvent& event);
    void OnComboSelected(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);

    PageControlsView m_view;
    DialogPageServices m_services;
    std::unique_ptr<SettingsEngine> m_engine;
};

wxArrayString PageChoices(std::initializer_list<const char*> texts);
