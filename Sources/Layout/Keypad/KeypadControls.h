#pragma once
// The keypad's controls as both hosts build them into their own window: ten
// digit keys, the NUMBER box, the bank and six function buttons in a grid of
// three columns, each button wired to the keypad's behaviour. The hosts differ
// only in look and in what the behaviour is told of them (KeypadLogic::Host).
//
//    1       2       3
//    4       5       6
//    7       8       9
//  NUMBER    0      bank
//  PRESET  SWING    SET
//  PATTERN GROUP   CLEAR
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include <functional>

#include "Keypad/KeypadLogic.h"
#include "Keypad/KeypadView.h"

class MyButton;
class MyCombo;
class wxGridSizer;
class wxTextCtrl;
class wxWindow;

struct KeypadLook
{
    wxSize keySize;
    wxColour face;
    wxColour label;
    wxColour pressed;
    wxFont digitFont; // wxNullFont: the toolkit's default
    wxFont font;      // NUMBER box, bank and function buttons
    wxSize numberSize;
    wxColour numberBackground;
    wxColour numberText;
    bool numberShown = true;
    wxSize bankSize;
    wxColour bankBackground;
    wxColour bankText;
    bool bankCentred = false;
};

class KeypadControls : public KeypadView
{
public:
    static constexpr int kDigits = 10;

    // Creates the controls as children of host in keyboard order (digits,
    // NUMBER, bank, PRESET, GROUP, SET, SWING, PATTERN, CLEAR) and the grid
    // that holds them; the host adds Grid() to its sizer.
    KeypadControls(wxWindow* host, const KeypadLook& look, KeypadLogic::Host kind,
                   std::function<KeypadTarget()> target);

    wxGridSizer* Grid() const { return m_pGrid; }
    KeypadLogic& Logic() { return m_logic; }
    const KeypadLogic& Logic() const { return m_logic; }
    void UpdateKeypad() { m_logic.UpdateKeypad(); }

    // Every key, the NUMBER box, the bank and the function buttons.
    void EnableAll(bool on);

    // KeypadView
    wxString BankText() const override;
    bool IsSetPressed() const override;
    void ToggleSet() override;
    void ShowNumber(const wxString& number) override;
    void ShowClearLabel(const wxString& label) override;
    void ShowMenuKeys(bool lockFunctions) override;
    void ShowDigitKeys() override;
    void ShowNotice(const wxString& message) override;

    MyButton* m_pDigitButtons[kDigits] = {}; // "1" to "9", then "0"
    wxTextCtrl* m_pNumberText = nullptr;
    MyCombo* m_pBankCombo = nullptr;
    MyButton* m_pPresetButton = nullptr;
    MyButton* m_pClearButton = nullptr;
    MyButton* m_pSwingButton = nullptr;
    MyButton* m_pPatternButton = nullptr;
    MyButton* m_pGroupButton = nullptr;
    MyButton* m_pSetButton = nullptr;

    // The key with that digit.
    MyButton* Key(int digit) const { return m_pDigitButtons[digit == 0 ? 9 : digit - 1]; }

private:
    void EnableFunctions(bool on);
    void Repaint();

    wxWindow* m_pHost;
    wxGridSizer* m_pGrid = nullptr;
    KeypadLogic m_logic;
};
