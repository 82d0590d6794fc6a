#pragma once
// The settings editor of one advanced-mode column: the picture, exposure,
// colour and motion settings of the column's camera in one narrow column.
// A change sends that setting's command at once; the rows and their rules
// are the editor's table run by the settings engine.
//
// Every control id is a page id plus the column's id base, so the editors of
// the four columns never share an id; controls are looked up inside this
// editor only. The editor keeps no snapshot and paints no label by itself:
// the column's compare paints them (PaintCompared).
//
// GUI thread only.
#include <wx/panel.h>

#include <memory>
#include <vector>

#include "Camera/CameraInfo.h"
#include "Layout/Pages/DialogPageServices.h"
#include "Layout/Pages/PageControlsView.h"

class CameraControl;
class SettingsEngine;
class wxBoxSizer;
class wxSizer;

class MyAdvPreset : public wxPanel
{
public:
    // The id base of a column: 150 for column 0, 300, 450, 600.
    static int IdBaseOfColumn(int column) { return 150 * (column + 1); }

    MyAdvPreset(wxWindow* parent, const wxSize& size, int idBase);
    ~MyAdvPreset() override;

    // The camera control the editor's commands go through: the column's, while
    // it is tied to a camera; null while it is not, and then every control
    // does nothing when used.
    void SetControl(CameraControl* control);

    // Shows the record (a camera-control slot, not owned) and keeps a copy of
    // its address; null does nothing. Sends nothing.
    void SetCamera(CameraInfo* record);
    CameraInfo* Camera() const { return m_record; }
    const wxString& Address() const { return m_address; }

    // Compare: paints the labels of the given rows (label ids as
    // DifferingRows gives them, without the id base) red, or back to their
    // built colour with differing false.
    void PaintCompared(const std::vector<int>& labelIds, bool differing);
    // Every label of the editor back to its built colour.
    void ClearCompared();

    int IdBase() const { return m_idBase; }
    // The editor's control with that id (the id base included), or null.
    wxWindow* FindControl(int id) const;

private:
    void CreateControls();
    // Lays the rows out and sizes the editor's scroll area to them.
    void FitToRows();
    void CreateFocusSection(wxSizer* sizer, const wxFont& a, const wxFont& b);
    void CreateWhiteBalanceSection(wxSizer* sizer, const wxFont& a, const wxFont& b);
    void CreateExposureSection(wxSizer* sizer, const wxFont& a, const wxFont& b);
    void CreatePictureSection(wxSizer* sizer, const wxFont& a, const wxFont& b);
    void CreateImageSection(wxSizer* sizer, const wxFont& a, const wxFont& b);
    void CreateColorSection(wxSizer* sizer, const wxFont& a);

    void AddSectionHeader(wxSizer* sizer, const wxString& title, const wxFont& font);
    void AddOnOffRow(wxSizer* sizer, int rowId, const wxString& label, const wxString& first,
                     const wxString& second, const wxFont& labelFont, const wxFont& buttonFont);
    void AddSliderRow(wxSizer* sizer, int id, int initial, int maximum, const wxString& label,
                      const wxColour& colour, const wxFont& labelFont, const wxFont& textFont);
    void AddComboRow(wxSizer* sizer, int id, const wxString& label, const std::vector<const char*>& items,
                     const wxString& initial, const wxFont& labelFont, const wxFont& boxFont);

    // Without a camera control or an address the controls do nothing.
    bool Live() const;
    void OnSlider(wxCommandEvent& event);
    void OnCombo(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    int m_idBase;
    wxString m_address;
    CameraInfo* m_record = nullptr;
    // The editor keeps no saved values: an empty record stands for them.
    CameraInfo m_noSnapshot;
    PageControlsView m_view;
    DialogPageServices m_services;
    std::unique_ptr<SettingsEngine> m_engine;
};
