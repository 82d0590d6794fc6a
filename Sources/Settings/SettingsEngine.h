#pragma once
// Runs a settings page over its row table: the change rule (send, store on
// success, red label against the saved values, refresh the section), the
// slider reasons, label clicks that re-read one value, SetCamera's refresh
// and reset, and REVERT. No window code: it talks to the page's controls
// through SettingsView and to the camera through the command sender.
//
// The saved values count only when they were taken from the camera now
// attached (the same address): otherwise no label turns red and REVERT sends
// nothing, since they belong to another camera.
#include <wx/string.h>

#include "Settings/PageServices.h"
#include "Settings/PageTable.h"
#include "Settings/SettingsView.h"

class CameraControl;
class CameraInfo;

// The page's binding to its camera, owned by the page: the attached record,
// a copy of its address and the saved values.
struct PageState
{
    wxString& address;
    CameraInfo*& record;
    const CameraInfo& snapshot;
};

class SettingsEngine
{
public:
    // idBase is added to every id of the table (0 on the pages; each column
    // of the advanced-mode editor passes its own).
    SettingsEngine(PageTable table, CameraControl& sender, SettingsView& view,
                   PageServices& services, PageState state, int idBase = 0);
    // Without a sender yet (a column not tied to a camera core): it shows
    // records but every send fails until SetSender.
    SettingsEngine(PageTable table, SettingsView& view, PageServices& services, PageState state, int idBase);

    SettingsEngine(const SettingsEngine&) = delete;
    SettingsEngine& operator=(const SettingsEngine&) = delete;

    // Attaches the record (null does nothing) and shows it; with reset every
    // label of the reset list turns white. Sends nothing.
    void SetCamera(CameraInfo* record, bool reset);
    // Puts every control in line with the attached record (all sections, in
    // order) and applies the enabling rules; sends nothing.
    void ShowRecord();

    // The page's events, with the window ids as the page sees them.
    void OnSlider(int id, int position, const wxString& reason);
    void OnButton(int id);
    void OnCombo(int id, const wxString& text);
    void OnLabelClicked(int labelId);
    void Revert();

    // What hooks use.
    const PageTable& Table() const { return m_table; }
    CameraControl& Sender() { return *m_sender; }
    bool HasSender() const { return m_sender != nullptr; }
    void SetSender(CameraControl* sender) { m_sender = sender; }
    SettingsView& View() { return m_view; }
    PageServices& Services() { return m_services; }
    CameraInfo* Record() const { return m_state.record; }
    const CameraInfo& Snapshot() const { return m_state.snapshot; }
    bool Attached() const { return m_state.record != nullptr && !m_state.address.empty(); }
    // The saved values were taken from the attached camera.
    bool SnapshotIsOfRecord() const;
    // A page id as a window id.
    int Id(int pageId) const { return pageId + m_idBase; }

    // Sends through the record's transport to the page's address; -2 without one.
    int Send(const CommandCall& call);
    int Send(ViscaCommandId id, int p1 = 0);
    bool Succeeded(int result, SuccessRule rule) const;
    // The reply payload of the last exchange of length result; null when none.
    const unsigned char* Reply(int result, int* length) const;
    // Sends the inquiry; the decoded value, or false (record untouched).
    bool Inquire(ViscaCommandId inquiry, ReplyDecode decode, int* value, int p1 = 0);

    // Runs a row's change rule with the code.
    void Change(const SettingRow& row, int code);
    // The red-label rule after a stored change.
    void MarkIfChanged(const SettingRow& row);
    void PaintLabel(const SettingRow& row, LabelColour colour);
    void RefreshSection(int section);
    // The page's wait before each REVERT send.
    void WaitRevertGap();
    // Shows the record's value in the row's control (no hooks).
    void ShowRowValue(const SettingRow& row);

private:
    void ShowRow(const SettingRow& row);
    const SettingRow* SwitchRowOfButton(int id, int* index) const;
    const SettingRow* RowOfLabel(int labelId) const;

    PageTable m_table;
    CameraControl* m_sender;
    SettingsView& m_view;
    PageServices& m_services;
    PageState m_state;
    int m_idBase;
};
