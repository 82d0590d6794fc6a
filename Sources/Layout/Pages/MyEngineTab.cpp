/*
 * Connects a settings page to a SettingsEngine: controls report to the engine by id, and camera
 * records and saved values pass through it. A deriving page creates its window and rows first and
 * then calls StartEngine, which looks those controls up. The methods that use the engine,
 * SetCamera and SaveValues among them, rely on StartEngine having run, since they do not test the
 * pointer.
 */
#include "Layout/Pages/MyEngineTab.h"

#include <algorithm>
#include <vector>

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Common/Events.h"
#include "Layout/Pages/ValueBoxFit.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MyCombo.h"
#include "Layout/Widgets/Palette.h"
#include "Settings/SettingsEngine.h"

namespace
{
constexpr int kComboLabelWidth = 110;
// Added to the measured text width, so the last letter does not touch the label's edge.
constexpr int kLabelSlack = 2; // clear pixels after the longest label
} // namespace

wxArrayString PageChoices(std::initializer_list<const char*> texts)
{
    wxArrayString items;
    for (const char* text : texts)
        items.Add(text);
    return items;
}

MyEngineTab::MyEngineTab()
    : m_view(*this)
    , m_services(this)
{
}

MyEngineTab::~MyEngineTab() = default;

void MyEngineTab::StartEngine(PageTable table, Events events)
{
    // Needs the owner set by Create, because the engine is handed the owner's control.
    m_engine = std::make_unique<SettingsEngine>(std::move(table), m_pOwner->Control(), m_view, m_services,
                                                PageState{m_address, m_pCamera, m_saved}, m_idOffset);
    const bool boxes = FitValueBoxes(*this, m_engine->Table(), m_idOffset, BoxFit::OneWidth);
    // FitComboLabels stands first on purpose: with the operands swapped, a true boxes would
    // short-circuit the test and leave the labels unfitted. One new layout then serves both
    // changes.
    if (FitComboLabels() || boxes)
        FinishLayout();
    BindLabelClicks();
    Bind(MYEVT_SLIDER, &MyEngineTab::OnSliderChanged, this);
    // Such a page still gets sliders and label clicks, but its combo and button events pass on
    // unhandled by this class.
    if (events == SLIDERS_ONLY)
        return;
    Bind(wxEVT_COMBOBOX, &MyEngineTab::OnComboSelected, this);
    Bind(wxEVT_BUTTON, &MyEngineTab::OnButton, this);
}

// The id is used as given, so the caller adds m_idOffset beforehand; FitComboLabels later looks
// for the label at the row's id - 1 plus that offset.
MyCombo* MyEngineTab::AddComboRow(wxSizer* sizer, int id, const wxString& label, const wxArrayString& choices,
                                  const wxString& initial, const wxFont& labelFont, const wxFont& boxFont)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* text = new wxStaticText(this, id - 1, label, wxDefaultPosition, wxSize(kComboLabelWidth, 24), 0,
                                  "staticText");
    text->SetForegroundColour(palette::kLabelText);
    text->SetFont(labelFont);
    row->Add(text, 0, wxLEFT, 4);
    auto* combo = new MyCombo(this, id, initial, wxDefaultPosition, wxSize(152, 20), choices,
                              wxCB_READONLY | wxBORDER_NONE, wxDefaultValidator, "comboBox");
    combo->SetBackgroundColour(palette::kMidGrey);
    combo->SetForegroundColour(palette::kLabelText);
    if (boxFont.IsOk())
        combo->SetFont(boxFont);
    row->Add(combo, 0, wxLEFT | wxRIGHT, 2);
    sizer->Add(row, 0, wxEXPAND | wxALL, 2);
    return combo;
}

// Here rowId comes without the offset. Row 200 with offset 0 and index 1 gives button 202, the
// second of a switch row. A missing control, or one that is no MyButton, is ignored.
void MyEngineTab::SelectSwitch(int rowId, int index)
{
    if (auto* button = dynamic_cast<MyButton*>(FindControl(rowId + m_idOffset + 1 + index)))
        button->Select();
}

// Widens all combo labels to the longest text so the boxes stay aligned. A text of 115 pixels
// gives 117 for each; one of 108 gives 110, the starting width, and nothing changes. True means
// the caller must lay the page out again.
bool MyEngineTab::FitComboLabels()
{
    std::vector<wxWindow*> labels;
    int width = kComboLabelWidth;
    for (const SettingRow& row : m_engine->Table().rows)
        if (wxWindow* label = row.kind == RowKind::Combo ? FindControl(row.id - 1 + m_idOffset) : nullptr)
        {
            labels.push_back(label);
            width = std::max(width, label->GetTextExtent(label->GetLabel()).x + kLabelSlack);
        }
    if (width == kComboLabelWidth)
        return false;
    for (wxWindow* label : labels)
        label->SetInitialSize(wxSize(width, label->GetMinSize().y));
    return true;
}

void MyEngineTab::BindLabelClicks()
{
    for (const SettingRow& row : m_engine->Table().rows)
    {
        if (!row.labelClickable)
            continue;
        const int labelId = row.id - 1 + m_idOffset;
        // Mouse events do not travel up to the parent window, so each label needs its own handler.
        // The id is captured by value, as the loop variable is gone by the time of a click.
        if (wxWindow* label = FindControl(labelId))
            label->Bind(wxEVT_LEFT_DOWN, [this, labelId](wxMouseEvent& event) {
                m_engine->OnLabelClicked(labelId);
                event.Skip();
            });
    }
}

void MyEngineTab::SetCamera(CameraInfo* record, bool reset)
{
    m_engine->SetCamera(record, reset);
    if (record != nullptr && reset)
        Refresh();
}

void MyEngineTab::SetSavedValues(const CameraInfo* record)
{
    if (record != nullptr)
        m_engine->TakeSavedValues(*record, SavedCopy::Read);
}

void MyEngineTab::SaveValues()
{
    if (m_pCamera == nullptr)
        return;
    // Saved values are taken before the record is shown again, so the redisplay already finds the
    // new ones.
    m_engine->TakeSavedValues(*m_pCamera, SavedCopy::Whole);
    SetCamera(m_pCamera, true);
}

void MyEngineTab::OnRevert(const wxString& askedAddress)
{
    m_engine->Revert(askedAddress);
}

void MyEngineTab::OnSliderChanged(wxCommandEvent& event)
{
    // The id goes on with its offset included; the engine received m_idOffset when it was made.
    m_engine->OnSlider(event.GetId(), event.GetInt(), event.GetString());
}

void MyEngineTab::OnComboSelected(wxCommandEvent& event)
{
    m_engine->OnCombo(event.GetId(), event.GetString());
}

void MyEngineTab::OnButton(wxCommandEvent& event)
{
    m_engine->OnButton(event.GetId());
}
