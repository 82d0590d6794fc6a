#pragma once
// The keypad of one advanced-mode column: the properties panel's keypad as a
// panel of its own, acting on the column's camera record. The column sets the
// record, its address and the sender it sends through, and shows and hides the
// keypad; the keypad never clears them itself. Without a record a number key
// only shows the no-function notice, and SET, CLEAR and BACK do nothing.
#include <wx/panel.h>

#include <memory>

#include "Layout/Keypad/KeypadControls.h"

class CameraControl;
class CameraInfo;
class OperationGuard;

class MyKeypad : public wxPanel
{
public:
    // Hidden at construction. The column builds it at 412 x 180.
    MyKeypad(wxWindow* column, const wxSize& size);
    ~MyKeypad() override;

    void UpdateKeypad() { m_pControls->UpdateKeypad(); }
    KeypadControls& Controls() { return *m_pControls; }

    CameraInfo* m_pCamera = nullptr; // the column's camera, never owned
    wxString m_address;              // that camera's address
    CameraControl* m_pControl = nullptr; // sends every command
    // While it holds an operation no key sends.
    const OperationGuard* m_pGuard = nullptr;
    wxWindow* m_pColumn;

private:
    KeypadTarget Target() const;
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    std::unique_ptr<KeypadControls> m_pControls;
};
