/*
 * Builds the settings rows of one column and passes what the operator does in them to a settings
 * engine. The section methods go through a few row helpers, which shift each page id by the
 * column's id base; the engine is given the same base, so both sides name the same controls. The
 * rows must exist before the engine is made, and the engine before the events are bound. A slider,
 * combo or button event rises from its row to the panel, has to pass Live, and then goes to the
 * engine, while compare colours come from outside and touch only the labels.
 */
#include "Layout/Advanced/MyAdvPreset.h"

#include <wx/dcclient.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"
#include "Common/Events.h"
#include "Layout/Pages/ValueBoxFit.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MyCombo.h"
#include "Layout/Widgets/MySlider.h"
#include "Layout/Widgets/Palette.h"
#include "Settings/AdvancedPage.h"
#include "Settings/ColorPage.h"
#include "Settings/EditorTable.h"
#include "Settings/SettingsEngine.h"

using namespace picture;

namespace
{
// Indexed by the same colour number as palette::kColourTracks, color::GainId and color::HueId, so
// the order here must follow theirs. The texts are plain keys, translated only when the slider
// rows are built.
constexpr const char* kColourNames[CameraInfo::COLOR_COUNT] = {"MASTER", "MAGENTA", "RED", "YELLOW",
                                                               "GREEN", "CYAN", "BLUE"};

wxStaticText* Label(wxWindow* parent, int id, const wxString& text, const wxSize& size, const wxFont& font)
{
    // The size is fixed by the caller, so where a row's control starts does not depend on how long
    // the label text is.
    auto* label = new wxStaticText(parent, id, text, wxDefaultPosition, size, 0, "staticText");
    label->SetForegroundColour(palette::kLabelText);
    label->SetFont(font);
    return label;
}
} // namespace

MyAdvPreset::MyAdvPreset(wxWindow* parent, const wxSize& size, int idBase)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, size, 0, "panel")
    , m_idBase(idBase)
    , m_view(*this)
    , m_services(this)
{
    CreateControls();
    // The engine gets this editor's own address, record and empty snapshot as its page state, with
    // the view and the services. All of these are members declared before m_engine, so they are
    // destroyed after it.
    m_engine = std::make_unique<SettingsEngine>(MakeEditorTable(), m_view, m_services,
                                                PageState{m_address, m_record, m_noSnapshot}, m_idBase);
    // Works from the engine's table, so it has to follow the engine's creation. When it returns
    // true, the sizes worked out in CreateControls no longer hold and the rows are fitted again.
    if (FitValueBoxes(*this, m_engine->Table(), m_idBase))
        FitToRows();
    Bind(wxEVT_PAINT, &MyAdvPreset::OnPaint, this);
    Bind(wxEVT_SIZE, &MyAdvPreset::OnSize, this);
    // Command events climb from a child window to its parents, so one binding here serves all rows
    // of a kind. The handlers tell the rows apart by the event's id.
    Bind(MYEVT_SLIDER, &MyAdvPreset::OnSlider, this);
    Bind(wxEVT_COMBOBOX, &MyAdvPreset::OnCombo, this);
    Bind(wxEVT_BUTTON, &MyAdvPreset::OnButton, this);
}

// Defined here and not in the header, because the header only forward-declares SettingsEngine and
// unique_ptr needs the complete type to delete it.
MyAdvPreset::~MyAdvPreset() = default;

void MyAdvPreset::SetControl(CameraControl* control)
{
    m_engine->SetSender(control);
}

void MyAdvPreset::SetCamera(CameraInfo* record)
{
    // This class assigns neither m_address nor m_record itself; both went to the engine in the
    // page state, and Live looks at the address after this call.
    m_engine->SetCamera(record, false);
}

bool MyAdvPreset::Live() const
{
    // Both halves are needed: the address from SetCamera and the sender from SetControl. While
    // either is absent, the three input handlers drop their events.
    return !m_address.empty() && m_engine->HasSender();
}

wxWindow* MyAdvPreset::FindControl(int id) const
{
    return wxWindow::FindWindowById(id, this);
}

void MyAdvPreset::PaintCompared(const std::vector<int>& labelIds, bool differing)
{
    for (int labelId : labelIds)
    {
        // The ids arrive as page ids. With the base 300 of column 1, a label id of 20 is looked up
        // as 320. An id without a window in this editor is passed over, so a list may name more
        // rows than are built.
        wxWindow* label = FindControl(labelId + m_idBase);
        if (label == nullptr)
            continue;
        label->SetForegroundColour(differing ? palette::kDiffering : palette::kLabelText);
        label->Refresh();
    }
}

void MyAdvPreset::ClearCompared()
{
    // Goes through the full set of label ids, so it need not know which rows the last compare
    // painted.
    PaintCompared(editor::LabelIds(), false);
}

void MyAdvPreset::OnSlider(wxCommandEvent& event)
{
    // None of the three input handlers skips its event, so the event ends here and does not climb
    // on to the column's panel.
    if (Live())
        m_engine->OnSlider(event.GetId(), event.GetInt(), event.GetString());
}

void MyAdvPreset::OnCombo(wxCommandEvent& event)
{
    // The engine receives the chosen text, not an index. The item texts listed in the section
    // methods are therefore values it works with, and rewording one changes what it is given.
    if (Live())
        m_engine->OnCombo(event.GetId(), event.GetString());
}

void MyAdvPreset::OnButton(wxCommandEvent& event)
{
    if (Live())
        m_engine->OnButton(event.GetId());
}

void MyAdvPreset::OnPaint(wxPaintEvent& event)
{
    // A paint handler has to create a wxPaintDC, even with nothing to draw: on some platforms the
    // area otherwise stays invalid and paint events keep coming.
    wxPaintDC dc(this);
    dc.Clear();
    event.Skip();
}

void MyAdvPreset::OnSize(wxSizeEvent& event)
{
    // Refresh marks the whole panel and not just the newly exposed strip; Update then repaints at
    // once instead of waiting for the event loop. Skip leaves the default size handling to run.
    Refresh();
    Update();
    event.Skip();
}

void MyAdvPreset::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The sections use a for headings and row labels, and b for value and choice boxes. A slider
    // row that passes wxNullFont instead leaves its value box in the default font.
    const wxFont a(wxFontInfo(11).Family(wxFONTFAMILY_SWISS).FaceName("Montserrat SemiBold"));
    const wxFont b(wxFontInfo(9).Family(wxFONTFAMILY_SWISS).FaceName("Montserrat").Bold());

    CreateFocusSection(sizer, a, b);
    AddSectionHeader(sizer, "ZOOM", a);
    AddOnOffRow(sizer, ID_D_ZOOM, "D-ZOOM", "ON", "OFF", a, a);
    AddSliderRow(sizer, ID_ZOOM_SPEED, 4, 7, "ZOOM SPEED", palette::kTrack, a, b);
    // AddOnOffRow numbers its buttons id + 1 and id + 2, so + 2 is OFF. FindControl expects the id
    // base to be included already.
    if (auto* off = dynamic_cast<MyButton*>(FindControl(ID_D_ZOOM + 2 + m_idBase)))
        off->Select();
    CreateWhiteBalanceSection(sizer, a, b);
    CreateExposureSection(sizer, a, b);
    CreatePictureSection(sizer, a, b);
    CreateImageSection(sizer, a, b);
    AddSectionHeader(sizer, "MOTION", a);
    // Sliders count from 0, so a number of positions becomes a maximum one lower: ten positions
    // would run from 0 to 9.
    AddSliderRow(sizer, advanced::ID_PRESET_SPEED, 9, advanced::PRESET_SPEED_POSITIONS - 1, "PRESET SPEED",
                 palette::kTrack, a, wxNullFont);
    CreateColorSection(sizer, a);

    SetBackgroundColour(palette::kBackground);
    SetSizer(sizer);
    FitToRows();
    Update();
}

void MyAdvPreset::FitToRows()
{
    // Places the rows first, then makes the virtual area as large as their minimum size. The
    // window's own size is left alone.
    Layout();
    GetSizer()->FitInside(this);
    SetVirtualSize(GetSizer()->GetMinSize());
}

void MyAdvPreset::CreateFocusSection(wxSizer* sizer, const wxFont& a, const wxFont& b)
{
    AddSectionHeader(sizer, _("FOCUS"), a);
    AddComboRow(sizer, ID_FOCUS_MODE, _("MODE"), {"AUTO", "MANUAL", "SEMIAUTO"}, "SEMIAUTO", a, b);
    AddSliderRow(sizer, ID_NEAR_LIMIT, 3, 14, _("NEAR LIMIT"), palette::kTrack, a, wxNullFont);
}

void MyAdvPreset::CreateWhiteBalanceSection(wxSizer* sizer, const wxFont& a, const wxFont& b)
{
    AddSectionHeader(sizer, "WHITE BALANCE", a);
    AddComboRow(sizer, ID_WB_MODE, _("MODE"),
                {"AUTO", "SODIUM OUT AUTO", "SODIUM", "SODIUM AUTO", "OUT AUTO", "MANUAL", "ATW", "ONE PUSH",
                 "OUTDOOR", "INDOOR"},
                "AUTO", a, b);
    // Starts at position 211 of 0 to 255. The starting positions and choices in the section
    // methods are fixed in the code and read from no camera.
    AddSliderRow(sizer, ID_R_GAIN, 211, 255, "R GAIN", palette::kRedTrack, a, b);
    AddSliderRow(sizer, ID_B_GAIN, 211, 255, "B GAIN", palette::kBlueTrack, a, b);
}

void MyAdvPreset::CreateExposureSection(wxSizer* sizer, const wxFont& a, const wxFont& b)
{
    // The sliders for all exposure modes are built together; this class does not hide or disable
    // any of them by mode.
    AddSectionHeader(sizer, "EXPOSURE", a);
    AddComboRow(sizer, ID_AE_MODE, _("MODE"), {"FULL AUTO", "BRIGHT", "SHUTTER PRI", "IRIS PRI", "MANUAL"},
                "FULL AUTO", a, b);
    AddSliderRow(sizer, ID_GAIN_LIMIT, 3, 11, "GAIN LIMIT", palette::kTrack, a, b);
    AddSliderRow(sizer, ID_EXP_COMP, 7, 256, "EXP. COMP.", palette::kTrack, a, b);
    AddSliderRow(sizer, ID_SHUTTER, 11, 21, "SHUTTER", palette::kTrack, a, b);
    AddSliderRow(sizer, ID_IRIS, 5, 13, "IRIS", palette::kTrack, a, b);
    AddSliderRow(sizer, ID_GAIN, 6, 14, "GAIN", palette::kTrack, a, b);
    AddSliderRow(sizer, ID_BRIGHT, 9, 17, "BRIGHT", palette::kTrack, a, b);
}

void MyAdvPreset::CreatePictureSection(wxSizer* sizer, const wxFont& a, const wxFont& b)
{
    AddSectionHeader(sizer, "PICTURE", a);
    AddOnOffRow(sizer, ID_SLOW_SHUTTER, "SLOW SHUTTER", "ON", "OFF", a, a);
    AddOnOffRow(sizer, ID_BLC, "BLC", "ON", "OFF", a, a);
    AddOnOffRow(sizer, ID_WDR, "WDR", "ON", "OFF", a, a);
    AddOnOffRow(sizer, ID_HR_MODE, "HR MODE", "ON", "OFF", a, a);
    // A choice of three needs a combo, since AddOnOffRow builds exactly two buttons.
    AddComboRow(sizer, ID_IMAGE_STABILIZER, _("IMAGE STABILIZER"), {"OFF", "ON", "HOLD"}, "OFF", a, b);
    AddComboRow(sizer, ID_DAY_NIGHT, _("DAY/NIGHT"), {"DAY", "NIGHT", "AUTO"}, "DAY", a, b);
    AddSliderRow(sizer, ID_THRESHOLD, 0, 28, "THRESHOLD", palette::kTrack, a, b);
}

void MyAdvPreset::CreateImageSection(wxSizer* sizer, const wxFont& a, const wxFont& b)
{
    AddSectionHeader(sizer, "IMAGE", a);
    AddOnOffRow(sizer, ID_IMAGE_FLIP, "IMAGE FLIP", "ON", "OFF", a, a);
    AddComboRow(sizer, ID_DEFOG, _("DEFOG"), {"OFF", "LOW", "MID", "HIGH"}, "OFF", a, b);
    AddComboRow(sizer, ID_PICTURE_EFFECT, _("PICTURE EFFECT"), {"OFF", "NEG.ART", "B/W"}, "OFF", a, b);
    AddOnOffRow(sizer, ID_HIGH_SENSITIVITY, "HIGH SENSITIVITY", "ON", "OFF", a, a);
    AddSliderRow(sizer, ID_NR, 3, 5, "NR", palette::kTrack, a, wxNullFont);
    // The two-button row also serves a choice that is not on or off: STANDARD takes the id + 1
    // place and STRAIGHT the id + 2 place.
    AddOnOffRow(sizer, ID_GAMMA_MODE, "GAMMA MODE", "STANDARD", "STRAIGHT", a, b);
    AddSliderRow(sizer, ID_APERTURE, 10, 15, "APERTURE", palette::kTrack, a, b);
    AddOnOffRow(sizer, ID_FREEZE_IN_PRESET, "FREEZE IN PRESET", "ON", "OFF", a, a);
}

void MyAdvPreset::CreateColorSection(wxSizer* sizer, const wxFont& a)
{
    // Two passes: true builds the gain rows of all colours under their heading, then false the hue
    // rows. Gain sliders start at 100 and hue sliders at 128, each kind with its own maximum.
    for (bool gain : {true, false})
    {
        AddSectionHeader(sizer, gain ? "COLOR GAIN" : "COLOR HUE", a);
        for (int c = 0; c < CameraInfo::COLOR_COUNT; ++c)
        {
            AddSliderRow(sizer, gain ? color::GainId(c) : color::HueId(c), gain ? 100 : 128,
                         gain ? color::GAIN_POSITIONS_MAX : color::HUE_POSITIONS_MAX,
                         wxGetTranslation(kColourNames[c]), palette::kColourTracks[c], a, wxNullFont);
        }
    }
}

void MyAdvPreset::AddSectionHeader(wxSizer* sizer, const wxString& title, const wxFont& font)
{
    auto* before = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(10, 2),
                                    wxLI_HORIZONTAL | wxBORDER_NONE, "staticLine");
    // The title is measured in the font it will be shown in, because its width is fixed on
    // creation. Up to 80 pixels it gets 10 spare, above that 20: 80 becomes 90, 81 becomes 101.
    wxClientDC dc(this);
    dc.SetFont(font);
    const int w = dc.GetTextExtent(title).x;
    auto* text = new wxStaticText(this, wxID_ANY, title, wxDefaultPosition, wxSize(w + (w <= 80 ? 10 : 20), 20),
                                  wxALIGN_CENTRE_HORIZONTAL, "staticText");
    text->SetForegroundColour(palette::kLabelText);
    text->SetFont(font);
    auto* after = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(10, 2),
                                   wxLI_HORIZONTAL | wxBORDER_NONE, "staticLine");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Both lines have proportion 1 and the title 0, so the lines share the remaining width equally
    // and the title stays in the middle.
    row->Add(before, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 0);
    row->Add(text, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    row->Add(after, 1, wxALIGN_CENTER_VERTICAL, 0);
    sizer->Add(row, 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT, 4);
}

void MyAdvPreset::AddOnOffRow(wxSizer* sizer, int rowId, const wxString& label, const wxString& first,
                              const wxString& second, const wxFont& labelFont, const wxFont& buttonFont)
{
    // The label takes id - 1 and the buttons id + 1 and id + 2. A row id of 40 with base 150 gives
    // 189, 191 and 192, so the page ids of neighbouring rows must leave these numbers free.
    const int id = rowId + m_idBase;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(Label(this, id - 1, label, wxSize(200, 22), labelFont), 0, wxLEFT, 4);
    MyButton* buttons[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        buttons[i] = new MyButton(this, id + 1 + i, i == 0 ? first : second, wxDefaultPosition, wxSize(74, 20),
                                  wxBORDER_NONE, false, palette::kNearBlack, palette::kMidGrey, palette::kPressed);
        buttons[i]->SetFont(buttonFont.IsOk() ? buttonFont : labelFont);
        row->Add(buttons[i], 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
    }
    // The link is made in both directions, and only after the loop, when both buttons exist.
    buttons[0]->AddToGroup(buttons[1]);
    buttons[1]->AddToGroup(buttons[0]);
    sizer->Add(row, 0, wxEXPAND | wxALL, 4);
}

void MyAdvPreset::AddSliderRow(wxSizer* sizer, int id, int initial, int maximum, const wxString& label,
                               const wxColour& colour, const wxFont& labelFont, const wxFont& textFont)
{
    // From here on id is the window id: the slider has it, the label is one below and the value
    // box one above.
    id += m_idBase;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(Label(this, id - 1, label, wxSize(196, 22), labelFont), 0, wxLEFT, 4);
    auto* slider = new MySlider(this, id, initial, 0, maximum, wxDefaultPosition, wxSize(102, 20), colour,
                                palette::kBackground, wxTAB_TRAVERSAL, "MySlider");
    row->Add(slider, 0, wxLEFT | wxRIGHT, 2);
    // Read-only and empty at first: the initial position is not written into it here.
    auto* box = new wxTextCtrl(this, id + 1, wxEmptyString, wxDefaultPosition, wxSize(50, 20),
                               wxTE_READONLY | wxBORDER_NONE, wxDefaultValidator, "text");
    box->SetBackgroundColour(palette::kMidGrey);
    if (textFont.IsOk())
        box->SetFont(textFont);
    row->Add(box, 0, wxLEFT | wxRIGHT, 2);
    sizer->Add(row, 0, wxEXPAND | wxALL, 4);
}

void MyAdvPreset::AddComboRow(wxSizer* sizer, int id, const wxString& label, const std::vector<const char*>& items,
                              const wxString& initial, const wxFont& labelFont, const wxFont& boxFont)
{
    id += m_idBase;
    wxArrayString choices;
    for (const char* item : items)
        choices.Add(item);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(Label(this, id - 1, label, wxSize(200, 22), labelFont), 0, wxLEFT, 4);
    auto* combo = new MyCombo(this, id, initial, wxDefaultPosition, wxSize(160, 20), choices,
                              wxCB_READONLY | wxBORDER_NONE, wxDefaultValidator, "comboBox");
    combo->SetBackgroundColour(palette::kMidGrey);
    combo->SetForegroundColour(palette::kLabelText);
    combo->SetFont(boxFont);
    // Proportion 1 lets the combo take the width the row has left over, unlike the fixed-width
    // sliders and buttons.
    row->Add(combo, 1, wxEXPAND | wxLEFT | wxRIGHT, 2);
    sizer->Add(row, 0, wxEXPAND | wxALL, 2);
}
