#pragma once
// What the keypad does: recall and store presets, swings, patterns and groups
// by number, and step through the camera's on-screen menu. One behaviour for
// both hosts: the properties panel's keypad drives the panel's current camera,
// a column keypad of the advanced mode the record its column gives it.
//
// Every command goes through the camera control's sender; a send waits for the
// camera with the event loop running, so a second key can arrive meanwhile
// (the sender's one-command-in-flight guard refuses its command). No window
// code: the keys are the view's.
#include <functional>

#include <wx/string.h>

#include "Camera/OperationCamera.h"

class CameraSender;
class KeypadView;

// The keypad's function state.
enum KeypadMode
{
    KEYPAD_NONE = -1,
    KEYPAD_PRESET = 1,
    KEYPAD_PATTERN = 2,
    KEYPAD_SWING = 3,
    KEYPAD_GROUP = 4,
    KEYPAD_MENU = 5, // keys 2, 4, 5, 6, 8, 9 are UP, LEFT, SET, RIGHT, DOWN, BACK
};

// Where a keypad's commands go, asked afresh at every key: the panel's keypad
// names the selected camera, a column keypad its column's camera.
// The camera is taken as an operation takes it: a key whose commands wait
// for more than one reply checks that it still holds its camera after each.
struct KeypadTarget
{
    CameraSender* sender = nullptr;
    OperationCamera camera;
    // A column keypad has a record once its column attached a camera; the
    // panel keypad always counts as having one.
    bool hasRecord = true;

    bool CanSend() const { return sender != nullptr && camera.Transport() != nullptr && !camera.Address().empty(); }
};

class KeypadLogic
{
public:
    enum class Host
    {
        Panel,  // without a camera the state still changes, only sends are skipped
        Column, // without a record only the no-function notice is shown
    };

    static constexpr int kHighestPreset = 256; // the preset parameter is one byte, n - 1

    KeypadLogic(Host host, KeypadView& view, std::function<KeypadTarget()> target);

    // A click on key 0..9.
    void OnKey(int key);
    void OnPresetMode() { ChooseFunction(KEYPAD_PRESET); }
    void OnSwingMode() { ChooseFunction(KEYPAD_SWING); }
    void OnPatternMode() { ChooseFunction(KEYPAD_PATTERN); }
    void OnGroupMode() { ChooseFunction(KEYPAD_GROUP); }
    void OnSetToggle();
    void OnClear();

    // The keys as the mode says: menu keys in KEYPAD_MENU, digits otherwise.
    void UpdateKeypad();

    int Mode() const { return m_keypadMode; }
    // Set from outside only by the main frame's camera-menu button, which
    // calls UpdateKeypad afterwards.
    void SetMode(int mode) { m_keypadMode = mode; }
    bool IsRecording() const { return m_recording; }
    // The six menu keys carry their menu names (since the last UpdateKeypad).
    bool ShowsMenuKeys() const { return m_menuKeys; }

    // The menu name of key 0..9 ("UP" for 2 ...), empty for 1, 3, 7 and 0.
    static wxString MenuName(int key);

private:
    void ChooseFunction(int mode);
    void OnKeypadNumber(int n);
    void SendPresetNumber(int p);
    void SendSwingNumber(int n);
    void SendPatternNumber(int n);
    void SendGroupNumber(int n);
    // Recall, or with SET the store that opens the camera's menu.
    void SendMenuStore(int recallId, int storeId, int n);
    void RunMenuKey(int key);
    void ShowNumber(int n);
    void SetClearLabel(const wxString& label);
    // Sends when the target allows; the sender's result, or -2 when not sent.
    int Send(int id, unsigned char p1 = 0, unsigned char p9 = 0, unsigned char p10 = 0);
    // The same to a target taken before: an action of several sends keeps its
    // camera through the waits between them.
    int Send(const KeypadTarget& target, int id, unsigned char p1 = 0, unsigned char p9 = 0,
             unsigned char p10 = 0);
    bool NeedsRecord() const;

    Host m_host;
    KeypadView& m_view;
    std::function<KeypadTarget()> m_target;
    int m_keypadMode = KEYPAD_NONE;
    int m_rememberedMode = KEYPAD_NONE;
    bool m_recording = false;
    bool m_menuKeys = false;
    wxString m_clearLabel = "CLEAR";
};
