#include "Keypad/KeypadLogic.h"

#include "Camera/CameraSender.h"
#include "Camera/ViscaCommandId.h"
#include "Common/Log.h"
#include "Keypad/KeypadView.h"

namespace
{
// Swings, patterns and groups are numbered 0 to 8.
constexpr int kHighestSequence = 8;
constexpr unsigned char kMenuSpeed = 1;
constexpr unsigned char kMenuOff = 3;
constexpr unsigned char kValueReply = 0x50;
constexpr int kMenuStateLength = 4; // y0 50 0p FF
} // namespace

KeypadLogic::KeypadLogic(Host host, KeypadView& view, std::function<KeypadTarget()> target)
    : m_host(host), m_view(view), m_target(std::move(target))
{
}

wxString KeypadLogic::MenuName(int key)
{
    switch (key)
    {
    case 2: return "UP";
    case 4: return "LEFT";
    case 5: return "SET";
    case 6: return "RIGHT";
    case 8: return "DOWN";
    case 9: return "BACK";
    default: return wxString();
    }
}

bool KeypadLogic::NeedsRecord() const
{
    return m_host == Host::Column && !m_target().hasRecord;
}

int KeypadLogic::Send(int id, unsigned char p1, unsigned char p9, unsigned char p10)
{
    return Send(m_target(), id, p1, p9, p10);
}

int KeypadLogic::Send(const KeypadTarget& target, int id, unsigned char p1, unsigned char p9, unsigned char p10)
{
    if (!target.CanSend())
        return -2;
    return target.sender->SendCommand(target.camera.Transport(), id, target.camera.Address(), VISCA_UDP_PORT,
                                      static_cast<signed char>(p1), 0, 0, 0, 0, 0, 0, 0, p9, p10);
}

void KeypadLogic::OnKey(int key)
{
    if (m_menuKeys && !MenuName(key).empty())
    {
        RunMenuKey(key);
        return;
    }
    long bank = 0;
    if (!m_view.BankText().ToLong(&bank))
        bank = 0;
    OnKeypadNumber(static_cast<int>(bank) + key);
}

void KeypadLogic::OnKeypadNumber(int n)
{
    if (m_keypadMode == KEYPAD_NONE)
    {
        m_view.ShowNotice("Select a function out of PRESET, SWING, PATTERN, and GROUP.");
        return;
    }
    if (NeedsRecord())
        return;
    if (m_recording || m_keypadMode == KEYPAD_PRESET)
    {
        // Above 256 the one-byte parameter would wrap onto presets 1 to 3.
        if (n > 0 && n <= kHighestPreset)
            SendPresetNumber(n - 1);
    }
    else if (m_keypadMode == KEYPAD_SWING)
    {
        if (n <= kHighestSequence)
            SendSwingNumber(n);
    }
    else if (m_keypadMode == KEYPAD_PATTERN)
    {
        if (n <= kHighestSequence)
            SendPatternNumber(n);
    }
    else if (m_keypadMode == KEYPAD_GROUP)
    {
        if (n <= kHighestSequence)
            SendGroupNumber(n);
    }
}

void KeypadLogic::ShowNumber(int n)
{
    m_view.ShowNumber(wxString::Format("%d", n));
}

void KeypadLogic::SendPresetNumber(int p)
{
    // While a pattern records, presets are only recalled: that is how the
    // pattern is put together.
    const int id = m_view.IsSetPressed() && !m_recording ? VISCA_PRESET_SET : VISCA_PRESET_RCL;
    Send(id, static_cast<unsigned char>(p));
    ShowNumber(p + 1);
}

void KeypadLogic::SendSwingNumber(int n)
{
    SendMenuStore(VISCA_SWING_RCL, VISCA_SWING_SET, n);
}

void KeypadLogic::SendGroupNumber(int n)
{
    SendMenuStore(VISCA_GROUP_RCL, VISCA_GROUP_SET, n);
}

void KeypadLogic::SendMenuStore(int recallId, int storeId, int n)
{
    const bool store = m_view.IsSetPressed();
    const int result = Send(store ? storeId : recallId, static_cast<unsigned char>(n));
    // Only a camera that took the store has opened its menu; leaving menu
    // navigation needs the camera's answer, so a refused store must not lock
    // the keypad in it.
    if (store && result > 0)
    {
        m_keypadMode = KEYPAD_MENU;
        UpdateKeypad();
    }
    ShowNumber(n);
}

void KeypadLogic::SendPatternNumber(int n)
{
    const bool store = m_view.IsSetPressed();
    const int result = Send(store ? VISCA_PATTN_SET : VISCA_PATTN_RCL, static_cast<unsigned char>(n));
    // As for the menu: only a recording the camera started can be ended.
    if (store && result > 0)
    {
        m_recording = true;
        UpdateKeypad();
        SetClearLabel("EXIT");
    }
    ShowNumber(n);
}

void KeypadLogic::RunMenuKey(int key)
{
    if (key == 2)
    {
        Send(VISCA_PT_UP, 0, kMenuSpeed, kMenuSpeed);
    }
    else if (key == 8)
    {
        Send(VISCA_PT_DOWN, 0, kMenuSpeed, kMenuSpeed);
    }
    else if (key == 4 || key == 6)
    {
        // A held control's move: the stop goes to the camera that got the
        // move, whatever is selected by the time the move's exchange ends,
        // also when the move's reply did not come.
        const KeypadTarget target = m_target();
        if (!target.CanSend())
            return;
        target.sender->SendDrive(target.camera.Address(), key == 4 ? VISCA_PT_LEFT : VISCA_PT_RIGHT, 0, kMenuSpeed,
                                 kMenuSpeed);
        target.sender->SendStop(target.camera.Address(), VISCA_PT_STOP, 0, kMenuSpeed, kMenuSpeed);
    }
    else if (key == 5)
    {
        Send(VISCA_MENU_ENTER);
    }
    else if (key == 9)
    {
        if (NeedsRecord())
            return;
        // The inquiry asks the camera that got MENU BACK.
        const KeypadTarget target = m_target();
        Send(target, VISCA_MENU_BACK);
        // The send waited: a release may have taken the camera meanwhile.
        if (target.sender == nullptr || !target.camera.Holds())
            return;
        const CameraReply reply =
            target.sender->Request(target.camera.Transport(), VISCA_INQ_MENU_STATE, target.camera.Address(), {});
        // Only a value reply says whether the menu is still on.
        if (reply.result <= 0 || reply.payload.size() < static_cast<size_t>(kMenuStateLength) || reply.payload[1] != kValueReply)
            return;
        if (reply.payload[2] == kMenuOff)
        {
            m_keypadMode = m_rememberedMode;
            UpdateKeypad();
        }
    }
}

void KeypadLogic::ChooseFunction(int mode)
{
    m_keypadMode = mode;
    m_rememberedMode = mode;
}

void KeypadLogic::OnSetToggle()
{
    if (NeedsRecord())
        return;
    if (m_recording && m_target().CanSend())
    {
        if (Send(VISCA_MENU_ENTER) < 1)
            return;
        m_recording = false;
    }
    m_view.ToggleSet();
    UpdateKeypad();
}

void KeypadLogic::OnClear()
{
    if (m_clearLabel == "EXIT")
    {
        if (Send(VISCA_MENU_EXIT) > 0)
        {
            m_keypadMode = m_rememberedMode;
            UpdateKeypad();
            m_recording = false;
        }
        return;
    }
    if (m_host == Host::Column && m_target().hasRecord)
        PostLogMessage("Not supported.");
}

void KeypadLogic::SetClearLabel(const wxString& label)
{
    m_clearLabel = label;
    m_view.ShowClearLabel(label);
}

void KeypadLogic::UpdateKeypad()
{
    if (m_keypadMode == KEYPAD_MENU)
    {
        m_menuKeys = true;
        SetClearLabel("EXIT");
        const bool lock = m_rememberedMode == KEYPAD_PATTERN || m_rememberedMode == KEYPAD_SWING ||
                          m_rememberedMode == KEYPAD_GROUP;
        m_view.ShowMenuKeys(lock);
        return;
    }
    m_menuKeys = false;
    SetClearLabel("CLEAR");
    m_view.ShowDigitKeys();
}
