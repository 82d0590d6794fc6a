#pragma once
// What the settings engine needs of a page's controls, found by id. The wx
// page implements it over its own children; tests over a plain recording.
#include <vector>

#include <wx/string.h>

enum class LabelColour
{
    White, // the page was reset
    Red,   // changed away from the saved value
};

class SettingsView
{
public:
    virtual ~SettingsView() = default;

    // Moves a slider as the operator's slider would be moved by code: false,
    // with nothing changed, for a position outside 0..maximum. Otherwise the
    // slider later reports the position back with an empty reason (the
    // engine's OnSlider), which writes its value text.
    virtual bool SetSliderPosition(int id, int position) = 0;
    virtual void SetSliderMaximum(int id, int maximum) = 0;
    // Shows a button of a pair pressed and its partner released.
    virtual void SelectButton(int id) = 0;
    virtual void SetComboChoices(int id, const std::vector<wxString>& choices) = 0;
    // Shows the text (selecting the matching choice) without a selection event.
    virtual void SetComboText(int id, const wxString& text) = 0;
    virtual void SetValueText(int id, const wxString& text) = 0;
    virtual void SetLabelColour(int id, LabelColour colour) = 0;
    virtual void Enable(int id, bool on) = 0;
};
