#pragma once
// One advanced-mode column below its picture: six command buttons, the
// POCKET SQUARE bar over the column's keypad, and the settings holder. Column
// i works on slot i of the camera control for the window's whole life.
#include <wx/panel.h>

class CameraControl;
class CameraInfo;
class MyAdvancedPresetPanel;
class MyAdvancedWindow;
class MyButton;
class MyImagePanel;
class MyKeypad;
class MySnapImagePanel;
class OperationGuard;

class MyAdvancedPanel : public wxPanel
{
public:
    MyAdvancedPanel(MyAdvancedWindow* window, int column, OperationGuard& guard, const wxString& name);
    ~MyAdvancedPanel() override;

    // Ties the column to its slot and tile; the holder and keypad take the
    // slot only when it is identified.
    void Attach(int column, CameraInfo* slot, CameraControl* control, MyImagePanel* tile);

    int Column() const { return m_column; }
    MyAdvancedPresetPanel* Holder() const { return m_pHolder; }
    MyKeypad* Keypad() const { return m_pKeypad; }
    MySnapImagePanel* Snap() const { return m_pSnap; }
    MyButton* Button(const wxString& label) const;

private:
    void CreateControls();
    // The "No camera connected." and "VISCA is not supported." checks.
    bool CheckCamera(bool needIdentified) const;
    // Reads the target, then applies record to it, the window disabled. What
    // went wrong, for the notice after the copy: a target that could not be
    // read (it got nothing), that did not take every setting, or that stopped
    // answering (given up there); empty when all went well.
    wxString CopyInto(MyAdvancedPanel* target, const CameraInfo& record);
    // Applies record to this column's camera, the window disabled; the
    // shortfall as CopyInto gives it.
    wxString ApplyHere(const CameraInfo& record);
    // "Column 2 (192.168.0.20)", with the camera's own address, for the notices.
    wxString Name() const;
    void PopUpColumns(bool withAll, void (MyAdvancedPanel::*chosen)(wxCommandEvent&));

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPocketSquare(wxCommandEvent& event);
    void OnCopyToMenu(wxCommandEvent& event);
    void OnCompareMenu(wxCommandEvent& event);
    void OnReadPreset(wxCommandEvent& event);
    void OnSavePreset(wxCommandEvent& event);
    void OnOpenPreset(wxCommandEvent& event);
    void OnCopyTo(wxCommandEvent& event);
    void OnSnap(wxCommandEvent& event);
    void OnCompare(wxCommandEvent& event);

    MyAdvancedWindow* m_pWindow;
    int m_column = 0;
    MyImagePanel* m_pTile = nullptr;
    MyButton* m_pPocketSquare = nullptr;
    MyKeypad* m_pKeypad = nullptr;
    MySnapImagePanel* m_pSnap = nullptr;
    MyAdvancedPresetPanel* m_pHolder = nullptr;
};
