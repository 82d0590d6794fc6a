#pragma once
// The settings engine's view of a page's controls: each call finds its
// control by id inside the page (ids repeat across pages) and does nothing
// when the page has no such window.
#include "Settings/SettingsView.h"

class wxWindow;

class PageControlsView : public SettingsView
{
public:
    explicit PageControlsView(wxWindow& page);

    bool SetSliderPosition(int id, int position) override;
    void SetSliderMaximum(int id, int maximum) override;
    void SelectButton(int id) override;
    void SetComboChoices(int id, const std::vector<wxString>& choices) override;
    // A text that is no choice empties the box.
    void SetComboText(int id, const wxString& text) override;
    void SetValueText(int id, const wxString& text) override;
    void SetLabelColour(int id, LabelColour colour) override;
    void Enable(int id, bool on) override;

private:
    template <class T>
    T* Find(int id) const;

    wxWindow& m_page;
};
