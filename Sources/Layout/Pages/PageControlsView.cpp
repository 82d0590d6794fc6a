/*
 * Carries out the settings engine's display orders on the real controls of one page. Each call
 * looks its control up afresh by id below that page, so no pointer is kept that could outlive a
 * control, and a missing control is passed over. The page itself is held by reference and has to
 * outlive the view.
 */
#include "Layout/Pages/PageControlsView.h"

#include <wx/textctrl.h>

#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MyCombo.h"
#include "Layout/Widgets/MySlider.h"

PageControlsView::PageControlsView(wxWindow& page)
    : m_page(page)
{
}

// Null both when the page has no such id and when the window found is of another type, so callers
// need one check for either case.
template <class T>
T* PageControlsView::Find(int id) const
{
    return dynamic_cast<T*>(wxWindow::FindWindowById(id, &m_page));
}

bool PageControlsView::SetSliderPosition(int id, int position)
{
    MySlider* slider = Find<MySlider>(id);
    return slider != nullptr && slider->SetValue(position, wxString());
}

void PageControlsView::SetSliderMaximum(int id, int maximum)
{
    if (MySlider* slider = Find<MySlider>(id))
        slider->SetMax(maximum);
}

void PageControlsView::SelectButton(int id)
{
    if (MyButton* button = Find<MyButton>(id))
        button->Select();
}

void PageControlsView::SetComboChoices(int id, const std::vector<wxString>& choices)
{
    MyCombo* combo = Find<MyCombo>(id);
    if (combo == nullptr)
        return;
    wxArrayString items;
    for (const wxString& choice : choices)
        items.Add(choice);
    combo->Set(items);
}

// The match is case-sensitive: with the choices "ON" and "OFF", the text "on" clears the
// selection.
void PageControlsView::SetComboText(int id, const wxString& text)
{
    MyCombo* combo = Find<MyCombo>(id);
    if (combo == nullptr)
        return;
    if (combo->FindString(text, true) == wxNOT_FOUND)
        combo->SetSelection(wxNOT_FOUND);
    else
        combo->SetValue(text);
}

void PageControlsView::SetValueText(int id, const wxString& text)
{
    // ChangeValue, unlike SetValue, sends no text event, so writing the box does not look like the
    // user typing.
    if (wxTextCtrl* box = Find<wxTextCtrl>(id))
        box->ChangeValue(text);
}

void PageControlsView::SetLabelColour(int id, LabelColour colour)
{
    wxWindow* label = wxWindow::FindWindowById(id, &m_page);
    if (label == nullptr)
        return;
    // Every event repaints the labels: only a change is drawn.
    const wxColour wanted = colour == LabelColour::Red ? *wxRED : *wxWHITE;
    if (label->GetForegroundColour() == wanted)
        return;
    label->SetForegroundColour(wanted);
    label->Refresh();
}

void PageControlsView::Enable(int id, bool on)
{
    if (wxWindow* control = wxWindow::FindWindowById(id, &m_page))
        control->Enable(on);
}
