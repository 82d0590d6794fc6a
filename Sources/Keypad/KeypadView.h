#pragma once
// What the keypad's behaviour needs of the window that shows the keys.
#include <wx/string.h>

class KeypadView
{
public:
    virtual ~KeypadView() = default;

    // The bank combo's text ("0" to "250").
    virtual wxString BankText() const = 0;
    virtual bool IsSetPressed() const = 0;
    virtual void ToggleSet() = 0;
    virtual void ShowNumber(const wxString& number) = 0;
    virtual void ShowClearLabel(const wxString& label) = 0;
    // Camera-menu navigation: "1", "3", "7" and "0" hidden, the six others
    // show their images and take their menu names; lockFunctions disables
    // PRESET, SWING, PATTERN, GROUP and SET. Then the host repaints.
    virtual void ShowMenuKeys(bool lockFunctions) = 0;
    // The ten digits back, their digit names, the function buttons enabled;
    // then the host repaints.
    virtual void ShowDigitKeys() = 0;
    // The modal "Notice" box with an OK button.
    virtual void ShowNotice(const wxString& message) = 0;
};
