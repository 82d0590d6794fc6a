/*
 * Creates the keypad's widgets on a host window, fills a grid with them and passes each press to
 * KeypadLogic. The logic gets this object as its view and can call back to read the bank or the
 * SET state and to change what is shown. The digit keys have two faces: ShowMenuKeys turns six of
 * them into arrows, enter and back and hides the other four, and ShowDigitKeys undoes that.
 */
#include "Layout/Keypad/KeypadControls.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "Layout/Widgets/Artwork.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MyCombo.h"
#include "Layout/Widgets/OperatorBoxes.h"

namespace
{
// Together the two lists hold each digit from 0 to 9 once. A digit moved between them needs its
// picture in MenuImage to match.
constexpr int kMenuKeys[] = {2, 4, 5, 6, 8, 9};
constexpr int kHiddenInMenu[] = {1, 3, 7, 0};

wxString MenuImage(int key)
{
    switch (key)
    {
    case 2: return "keypad-up.png";
    case 4: return "keypad-left.png";
    case 5: return "keypad-enter.png";
    case 6: return "keypad-right.png";
    case 8: return "keypad-down.png";
    // Of the keys in kMenuKeys only 9 gets here.
    default: return "keypad-back.png";
    }
}

wxArrayString BankChoices()
{
    wxArrayString choices;
    // Gives 26 choices, from 0 to 250 in steps of 10.
    for (int bank = 0; bank < 255; bank += 10)
        choices.Add(wxString::Format("%d", bank));
    return choices;
}
} // namespace

KeypadControls::KeypadControls(wxWindow* host, const KeypadLook& look, KeypadLogic::Host kind,
                               std::function<KeypadTarget()> target)
    : m_pHost(host), m_logic(kind, *this, std::move(target))
{
    const auto makeButton = [&](const wxString& label, bool toggle) {
        auto* button = new MyButton(host, wxID_ANY, label, wxDefaultPosition, look.keySize, wxBORDER_NONE, toggle,
                                    look.face, look.label, look.pressed, wxDefaultValidator, "button");
        return button;
    };
    for (int i = 0; i < kDigits; ++i)
    {
        // Index 0 gets "1", index 8 gets "9" and index 9 gets "0", so the zero comes last, as on a
        // telephone keypad.
        const wxString digit = wxString::Format("%d", (i + 1) % 10);
        MyButton* key = makeButton(digit, false);
        if (look.digitFont.IsOk())
            key->SetFont(look.digitFont);
        key->SetName(digit);
        m_pDigitButtons[i] = key;
    }

    m_pNumberText = new wxTextCtrl(host, wxID_ANY, "NUMBER", wxDefaultPosition, look.numberSize,
                                   wxBORDER_NONE | wxTE_CENTRE | wxTE_READONLY, wxDefaultValidator, "text");
    m_pNumberText->SetBackgroundColour(look.numberBackground);
    m_pNumberText->SetForegroundColour(look.numberText);
    if (look.font.IsOk())
        m_pNumberText->SetFont(look.font);
    m_pNumberText->Show(look.numberShown);

    m_pBankCombo = new MyCombo(host, wxID_ANY, "0", wxDefaultPosition, look.bankSize, BankChoices(), wxCB_READONLY,
                               wxDefaultValidator, "comboBox");
    m_pBankCombo->SetBackgroundColour(look.bankBackground);
    m_pBankCombo->SetForegroundColour(look.bankText);
    if (look.font.IsOk())
        m_pBankCombo->SetFont(look.font);
    if (look.bankCentred)
        m_pBankCombo->CentreText();

    // Holds the addresses of the member pointers, so the loop below fills the members themselves.
    MyButton** functions[] = {&m_pPresetButton, &m_pGroupButton, &m_pSetButton,
                              &m_pSwingButton,  &m_pPatternButton, &m_pClearButton};
    // Paired with functions by index, so both must keep the same order. SET is the only one made
    // as a toggle.
    const wxString labels[] = {"PRESET", "GROUP", "SET", "SWING", "PATTERN", "CLEAR"};
    for (int i = 0; i < 6; ++i)
    {
        *functions[i] = makeButton(labels[i], functions[i] == &m_pSetButton);
        if (look.font.IsOk())
            (*functions[i])->SetFont(look.font);
    }
    // Each of the four mode buttons is given the other three, so a new mode has to be added to
    // every one of these calls. SET and CLEAR belong to no group.
    m_pPresetButton->AddToGroup(m_pSwingButton, m_pPatternButton, m_pGroupButton);
    m_pSwingButton->AddToGroup(m_pPresetButton, m_pPatternButton, m_pGroupButton);
    m_pPatternButton->AddToGroup(m_pPresetButton, m_pSwingButton, m_pGroupButton);
    m_pGroupButton->AddToGroup(m_pPresetButton, m_pSwingButton, m_pPatternButton);

    // Zero rows means as many as needed: the 18 cells below in 3 columns make 6 rows.
    m_pGrid = new wxGridSizer(0, 3, 2, 2);
    // The grid fills row by row, so this order is the screen layout: the number field and the bank
    // list stand on either side of 0.
    wxWindow* const cells[] = {Key(1),          Key(2),         Key(3),        Key(4),         Key(5),
                               Key(6),          Key(7),         Key(8),        Key(9),         m_pNumberText,
                               Key(0),          m_pBankCombo,   m_pPresetButton, m_pSwingButton, m_pSetButton,
                               m_pPatternButton, m_pGroupButton, m_pClearButton};
    for (wxWindow* cell : cells)
        m_pGrid->Add(cell, 0, wxEXPAND | wxALL, 2);

    // Each handler keeps its own copy of digit. All of them hold this, so the object has to live
    // as long as the buttons can send events.
    for (int digit = 0; digit <= 9; ++digit)
        Key(digit)->Bind(wxEVT_BUTTON, [this, digit](wxCommandEvent&) { m_logic.OnKey(digit); });
    m_pPresetButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_logic.OnPresetMode(); });
    m_pSwingButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_logic.OnSwingMode(); });
    m_pPatternButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_logic.OnPatternMode(); });
    m_pGroupButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_logic.OnGroupMode(); });
    m_pSetButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_logic.OnSetToggle(); });
    m_pClearButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_logic.OnClear(); });
}

void KeypadControls::EnableAll(bool on)
{
    for (MyButton* key : m_pDigitButtons)
        key->Enable(on);
    m_pNumberText->Enable(on);
    m_pBankCombo->Enable(on);
    for (MyButton* button : {m_pPresetButton, m_pClearButton, m_pSwingButton, m_pPatternButton, m_pGroupButton,
                             m_pSetButton})
        button->Enable(on);
}

wxString KeypadControls::BankText() const
{
    return m_pBankCombo->GetValue();
}

bool KeypadControls::IsSetPressed() const
{
    return m_pSetButton->IsPressed();
}

void KeypadControls::ToggleSet()
{
    m_pSetButton->Toggle();
}

void KeypadControls::ShowNumber(const wxString& number)
{
    m_pNumberText->SetValue(number);
}

void KeypadControls::ShowClearLabel(const wxString& label)
{
    m_pClearButton->SetLabel(label);
}

void KeypadControls::EnableFunctions(bool on)
{
    // CLEAR is left out, unlike in EnableAll, so it keeps its state while the menu locks the other
    // five.
    for (MyButton* button : {m_pPresetButton, m_pPatternButton, m_pSwingButton, m_pSetButton, m_pGroupButton})
        button->Enable(on);
}

void KeypadControls::ShowMenuKeys(bool lockFunctions)
{
    // Only visibility changes and the grid is not laid out again here, so the remaining keys are
    // not moved by this call.
    for (int digit : kHiddenInMenu)
        Key(digit)->Hide();
    for (int digit : kMenuKeys)
    {
        MyButton* key = Key(digit);
        // An empty label leaves the face to the image.
        key->SetLabel(wxEmptyString);
        key->SetBitmap(artwork::Load(MenuImage(digit)));
        // The name follows the key's present meaning; ShowDigitKeys sets it back to the digit.
        key->SetName(KeypadLogic::MenuName(digit));
    }
    if (lockFunctions)
        EnableFunctions(false);
    Repaint();
}

void KeypadControls::ShowDigitKeys()
{
    for (int digit : kHiddenInMenu)
        Key(digit)->Show();
    for (int digit : kMenuKeys)
    {
        MyButton* key = Key(digit);
        const wxString text = wxString::Format("%d", digit);
        key->SetLabel(text);
        key->SetName(text);
        key->Refresh();
    }
    // Done whatever lockFunctions was, so the caller need not remember how the menu was opened.
    EnableFunctions(true);
    Repaint();
}

void KeypadControls::Repaint()
{
    m_pHost->Refresh();
    // Refresh only marks the host for painting; Update paints at once, so the new faces show even
    // if the caller goes on working before the event loop runs again.
    m_pHost->Update();
}

void KeypadControls::ShowNotice(const wxString& message)
{
    OperatorBoxes::Show(message, "Notice", m_pHost);
}
