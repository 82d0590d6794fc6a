/*
 * Builds the common body of a settings page: a scrolled window with one vertical sizer, and
 * builders that fill it with rows of controls. Create has to come first, because the controls need
 * an existing parent window, and FinishLayout last, because the scroll area is measured from the
 * rows present. The labelled-row builders call small helpers that create one control, style it and
 * append it to the row. The ids in a row are derived from one number, so FindControl can reach its
 * parts by arithmetic. SAVE and REVERT end in virtual methods that the deriving page supplies.
 */
#include "Layout/Pages/MyControlTabBase.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MySlider.h"
#include "Layout/Widgets/OperatorBoxes.h"
#include "Layout/Widgets/Palette.h"

namespace
{
// Starting value of both jog sliders, the one they show before anybody moves them.
constexpr int kJogRest = 50;
constexpr int kGainStart = 128;
constexpr int kGainMax = 255;
// Minimum and maximum -1 make a slider spring back to its middle.
constexpr int kCentreReturn = -1;
} // namespace

MyControlTabBase::MyControlTabBase() = default;

MyControlTabBase::~MyControlTabBase() = default;

// Second half of a two-step construction: the constructor makes no window, so nothing that needs
// one may run before this returns true. On failure no sizer exists and PageSizer stays null, while
// the owner is already set.
bool MyControlTabBase::Create(wxWindow* book, MyProperties* owner)
{
    m_pOwner = owner;
    if (!wxScrolled<wxPanel>::Create(book, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxHSCROLL | wxVSCROLL, "panel"))
        return false;
    SetBackgroundColour(palette::kBackground);
    m_pPageSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(m_pPageSizer);
    Bind(wxEVT_PAINT, &MyControlTabBase::OnPaint, this);
    Bind(wxEVT_SIZE, &MyControlTabBase::OnSize, this);
    return true;
}

void MyControlTabBase::OnPaint(wxPaintEvent& event)
{
    // A paint handler has to create a wxPaintDC even if it draws little; without one, Windows
    // regards the area as still unpainted and keeps sending paint events.
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    event.Skip();
}

void MyControlTabBase::OnSize(wxSizeEvent& event)
{
    // A resize may repaint only the newly exposed strip, so the whole page is invalidated to have
    // its background cleared everywhere.
    Refresh();
    event.Skip();
}

wxWindow* MyControlTabBase::FindControl(int id) const
{
    // Passing this page as the parent limits the search to the page and its descendants. With a
    // null parent wxWidgets would search every top-level window and could return another page's
    // control with the same id.
    return wxWindow::FindWindowById(id, this);
}

// May be called again after controls have changed size: it positions the rows anew and recomputes
// the virtual size from the sizer. Without that the scroll bars would still follow the old extent.
void MyControlTabBase::FinishLayout()
{
    Layout();
    SetScrollRate(10, 10);
    FitInside();
}

wxWindow* MyControlTabBase::AddLabel(wxSizer* row, int id, const wxString& text, const wxSize& size,
                                     long style, const wxFont& font, int flags, int border)
{
    auto* label = new wxStaticText(this, id, text, wxDefaultPosition, size, style, "staticText");
    label->SetForegroundColour(palette::kLabelText);
    label->SetFont(font);
    row->Add(label, 0, flags, border);
    return label;
}

MyButton* MyControlTabBase::AddButton(wxSizer* row, int id, const wxString& text, const wxSize& size,
                                      int flags, int border)
{
    // No handler is attached here. A button event is a command event, so it travels up to the
    // page, where one handler can serve all the row buttons and tell them apart by id.
    auto* button = new MyButton(this, id, text, wxDefaultPosition, size, wxBORDER_NONE, false, palette::kNearBlack,
                                palette::kMidGrey, palette::kPressed, wxDefaultValidator, "button");
    row->Add(button, 0, flags, border);
    return button;
}

namespace
{
wxTextCtrl* AddValueText(wxWindow* page, wxSizer* row, int id, const wxSize& size, int flags, int border)
{
    auto* text = new wxTextCtrl(page, id, wxEmptyString, wxDefaultPosition, size,
                                wxBORDER_NONE | wxTE_READONLY, wxDefaultValidator, "text");
    text->SetBackgroundColour(palette::kMidGrey);
    row->Add(text, 0, flags, border);
    return text;
}

MySlider* AddSlider(wxWindow* page, wxSizer* row, int id, int value, int minimum, int maximum,
                    const wxSize& size, const wxColour& colour, int flags, int border)
{
    auto* slider = new MySlider(page, id, value, minimum, maximum, wxDefaultPosition, size, colour,
                                palette::kBackground, wxTAB_TRAVERSAL, "MySlider");
    row->Add(slider, 0, flags, border);
    return slider;
}

// Row widths before a value box, and the column every box starts at: past
// the widest of them with room for the knob at its maximum, so that boxes of
// one width end at one right edge.
constexpr int kRowLabelWidth = 106;
constexpr int kSliderWidth = 102;
constexpr int kGainSliderWidth = 88;
constexpr int kGainButtonWidth = 12;
constexpr int kKnobClearance = 4;
constexpr int kBoxColumn = kRowLabelWidth + kGainButtonWidth + kGainSliderWidth + kGainButtonWidth + kKnobClearance;

// Adds an empty spacer that brings the row up to kBoxColumn, which is 106 + 12 + 88 + 12 + 4 =
// 222. A slider row has used 106 + 102 = 208 and gets 14 pixels; a gain row has used 218 and gets
// 4. widthBefore must be the sum of the widths already in the row and stay within 222, so a
// changed control width has to be changed in that sum too.
void AddBoxGap(wxSizer* row, int widthBefore)
{
    row->Add(kBoxColumn - widthBefore, 0);
}

wxBoxSizer* AppendRow(wxSizer* sizer)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, 4);
    return row;
}
} // namespace

wxBoxSizer* MyControlTabBase::AddTitleRow(wxSizer* sizer, const wxString& title, const wxFont& font)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    constexpr int kAround = wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM;
    // This line and the one after the title both have proportion 1, so they share the spare width
    // equally and keep the title in the middle at any page width.
    row->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 4),
                              wxLI_HORIZONTAL | wxBORDER_NONE, "staticLine"),
             1, kAround, 0);
    AddLabel(row, wxID_ANY, title, wxDefaultSize, 0, font, kAround, 6);
    row->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 4), wxLI_HORIZONTAL, "staticLine"),
             1, kAround, 0);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 4);
    return row;
}

wxBoxSizer* MyControlTabBase::AddSwitchRow(wxSizer* sizer, int id, const wxString& label,
                                           const wxString& first, const wxString& second,
                                           const wxFont& labelFont, const wxFont& buttonFont)
{
    wxBoxSizer* row = AppendRow(sizer);
    // With id 200 the label is 199 and the buttons are 201 and 202; 200 itself belongs to no
    // control in this row.
    AddLabel(row, id - 1, label, wxSize(110, 24), 0, labelFont, wxTOP, 4);
    // wxNullFont is not Ok, so a caller without a special button font gets the label font on both
    // buttons.
    const wxFont& font = buttonFont.IsOk() ? buttonFont : labelFont;
    MyButton* one = AddButton(row, id + 1, first, wxSize(74, 20), wxTOP | wxBOTTOM, 2);
    MyButton* two = AddButton(row, id + 2, second, wxSize(74, 20), wxTOP | wxBOTTOM, 2);
    one->SetFont(font);
    two->SetFont(font);
    // The link is made in both directions, so each button knows its partner whichever of the two
    // is pressed.
    one->AddToGroup(two);
    two->AddToGroup(one);
    return row;
}

wxBoxSizer* MyControlTabBase::AddSliderRow(wxSizer* sizer, int id, int value, int maximum,
                                           const wxString& label, const wxColour& sliderColour,
                                           const wxFont& font)
{
    wxBoxSizer* row = AppendRow(sizer);
    AddLabel(row, id - 1, label, wxSize(kRowLabelWidth, 24), 0, font, wxTOP, 4);
    AddSlider(this, row, id, value, 0, maximum, wxSize(kSliderWidth, 20), sliderColour, wxTOP | wxBOTTOM, 2);
    // The gap is worked out from the same two constants that size the label and the slider, which
    // keeps the value box in the common column when either is altered.
    AddBoxGap(row, kRowLabelWidth + kSliderWidth);
    AddValueText(this, row, id + 1, wxSize(50, 20), wxTOP | wxBOTTOM, 2);
    return row;
}

wxBoxSizer* MyControlTabBase::AddZoomJogRow(wxSizer* sizer, const wxString& left, const wxString& right,
                                            const wxColour& sliderColour, const wxFont& font)
{
    wxBoxSizer* row = AppendRow(sizer);
    row->Add(10, 0, 0, wxTOP, 4);
    // The id is fixed and takes no offset, so a second jog row on the same page would make the
    // lookup by id ambiguous.
    AddLabel(row, ID_ZOOM_JOG_LABEL, left, wxSize(106, 24), wxALIGN_RIGHT, font, wxTOP, 4);
    // The two equal limits select the centre-return behaviour instead of giving a range; the value
    // passed before them is the resting position.
    AddSlider(this, row, ID_ZOOM_JOG, kJogRest, kCentreReturn, kCentreReturn, wxSize(102, 20), sliderColour,
              wxTOP | wxBOTTOM, 2);
    AddLabel(row, wxID_ANY, right, wxDefaultSize, 0, font, wxTOP | wxBOTTOM, 2);
    return row;
}

wxBoxSizer* MyControlTabBase::AddGainRow(wxSizer* sizer, int id, const wxString& label,
                                         const wxColour& sliderColour, const wxFont& font)
{
    wxBoxSizer* row = AppendRow(sizer);
    AddLabel(row, id - 1, label, wxSize(kRowLabelWidth, 24), 0, font, wxTOP, 4);
    // The ids do not follow the screen order: "<" stands left of the slider but has id + 3, while
    // ">" on its right has id + 2. Code that steps the value must go by the id, not by the
    // position.
    AddButton(row, id + 3, "<", wxSize(kGainButtonWidth, 20), 0, 0);
    AddSlider(this, row, id, kGainStart, 0, kGainMax, wxSize(kGainSliderWidth, 20), sliderColour, wxTOP | wxBOTTOM,
              1);
    AddButton(row, id + 2, ">", wxSize(kGainButtonWidth, 20), 0, 0);
    // Both step buttons count towards the width used, hence the factor 2.
    AddBoxGap(row, kRowLabelWidth + 2 * kGainButtonWidth + kGainSliderWidth);
    AddValueText(this, row, id + 1, wxSize(40, 20), wxTOP | wxBOTTOM, 1);
    return row;
}

wxBoxSizer* MyControlTabBase::AddFocusJogRow(wxSizer* sizer, const wxString& left, const wxString& right,
                                             const wxColour& sliderColour, const wxFont& font)
{
    wxBoxSizer* row = AppendRow(sizer);
    AddLabel(row, ID_FOCUS_JOG_LABEL, left, wxSize(106, 24), wxALIGN_RIGHT, font, wxTOP, 4);
    // As in the gain row, the left button has the higher id: near is 9120 and far is 9119.
    AddButton(row, ID_FOCUS_JOG_NEAR, "<", wxSize(30, 20), 0, 0);
    AddSlider(this, row, ID_FOCUS_JOG, kJogRest, kCentreReturn, kCentreReturn, wxSize(88, 20), sliderColour,
              wxTOP | wxBOTTOM, 1);
    AddButton(row, ID_FOCUS_JOG_FAR, ">", wxSize(30, 20), 0, 0);
    AddLabel(row, wxID_ANY, right, wxDefaultSize, 0, font, wxTOP | wxBOTTOM, 1);
    return row;
}

wxBoxSizer* MyControlTabBase::AddSaveRevertRow(wxSizer* sizer, int saveId, int revertId, const wxFont& font)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    MyButton* buttons[2] = {};
    const int ids[2] = {saveId, revertId};
    const wxString texts[2] = {"SAVE", "REVERT"};
    for (int i = 0; i < 2; ++i)
    {
        // The first two colours are swapped compared with AddButton, which sets this pair apart
        // from the buttons in the rows.
        buttons[i] = new MyButton(this, ids[i], texts[i], wxDefaultPosition, wxSize(74, 20), wxBORDER_NONE,
                                  false, palette::kMidGrey, palette::kNearBlack, palette::kPressed, wxDefaultValidator,
                                  "button");
        buttons[i]->SetFont(font);
        row->Add(buttons[i], 0, wxLEFT | wxRIGHT, 2);
    }
    // Bound on the buttons, so the page's own button handler never sees them.
    buttons[0]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SaveValues(); });
    // REVERT asks first: not inside a camera's wait, and for the camera the
    // page showed when it was pressed.
    buttons[1]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The address is copied at the click. Reading m_address inside the inner function instead
        // would give whichever camera is attached when it runs, which may be a different one after
        // a wait.
        OperatorBoxes::WhenNoExchange(*this, [this, asked = m_address] { OnRevert(asked); });
    });
    sizer->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);
    return row;
}
