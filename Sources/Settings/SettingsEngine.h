#pragma once
// Runs a settings page over its row table: the change rule (send, store on
// success, red label against the saved values, refresh the section), the
// slider reasons, label clicks that re-read one value, SetCamera's refresh
// and reset, and REVERT. No window code: it talks to the page's controls
// through SettingsView and to the camera through the command sender.
//
// Saved values are kept per camera (see SavedValues): a camera without them
// shows no red label and REVERT sends it nothing.
//
// After every attach, change, read and REVERT, a label of the reset list is
// red exactly when the shown camera's value differs from what REVERT would
// bring back on it, and white otherwise.
//
// Each event (a slider, button, combo, label click, REVERT) is one operation
// on the camera attached when it starts, hooks included (see PageCamera).
#include "Camera/CameraReply.h"
#include <wx/string.h>

#include "Settings/PageCamera.h"
#include "Settings/PageServices.h"
#include "Settings/PageTable.h"
#include "Settings/SavedValues.h"
#include "Settings/SettingsView.h"

class CameraSender;
class CameraInfo;

// The page's binding to its camera, owned by the page: the attached record,
// a copy of its address and the saved values of one camera (normally the
// attached one). What is attached now; an operation under way keeps its own
// camera (see above).
struct PageState
{
    wxString& address;
    CameraInfo*& record;
    CameraInfo& snapshot;
};

class SettingsEngine
{
public:
    // idBase is added to every id of the table (0 on the pages; each column
    // of the advanced-mode editor passes its own).
    SettingsEngine(PageTable table, CameraSender& sender, SettingsView& view,
                   PageServices& services, PageState state, int idBase = 0);
    // Without a sender yet (a column not tied to a camera control): it shows
    // records but every send fails until SetSender.
    SettingsEngine(PageTable table, SettingsView& view, PageServices& services, PageState state, int idBase);

    SettingsEngine(const SettingsEngine&) = delete;
    SettingsEngine& operator=(const SettingsEngine&) = delete;

    // Attaches the record (null does nothing) with its camera's saved values
    // and shows it; with reset every label of the reset list turns white
    // before the differing ones turn red. Sends nothing. Also inside an
    // operation's wait: the operation keeps its camera.
    void SetCamera(CameraInfo* record, bool reset);
    // The record's values become its camera's saved values; those held for
    // another camera are kept for it.
    void TakeSavedValues(const CameraInfo& record, SavedCopy copy);
    // Puts every control in line with the attached record (all sections, in
    // order) and applies the enabling rules; sends nothing.
    void ShowRecord();

    // The page's events, with the window ids as the page sees them.
    void OnSlider(int id, int position, const wxString& reason);
    void OnButton(int id);
    void OnCombo(int id, const wxString& text);
    void OnLabelClicked(int labelId);
    // REVERT asked for the camera with that address: refused, naming it,
    // when the page no longer shows it or its saved values are another's.
    void Revert(const wxString& askedAddress);

    // What hooks use.
    const PageTable& Table() const { return m_table; }
    CameraSender& Sender() { return *m_sender; }
    bool HasSender() const { return m_sender != nullptr; }
    void SetSender(CameraSender* sender) { m_sender = sender; }
    // The controls while they show the operation's camera; otherwise a view
    // that keeps nothing, since they show another camera now.
    SettingsView& View() { return m_camera.View(); }
    PageServices& Services() { return m_services; }
    // The operation's record while its slot still holds its camera, else a
    // stand-in whose stores are dropped; outside an operation the attached one.
    CameraInfo* Record() const { return m_camera.Record(); }
    bool Attached() const { return m_state.record != nullptr && !m_state.address.empty(); }
    // The camera sends go to: the operation's, or the attached one outside one.
    OperationCamera Camera() const { return m_camera.Camera(); }
    // A page id as a window id.
    int Id(int pageId) const { return pageId + m_idBase; }

    // Sends through the camera's transport to its address; -2 without one
    // and once its slot no longer holds it. A change whose send the sender
    // turns away (another exchange in flight) is logged once, naming the
    // camera, and its control shows the record again.
    int Send(const CommandCall& call);
    int Send(ViscaCommandId id, int p1 = 0);
    // The reply payload of the last exchange, when result is its result; null when none.
    const unsigned char* Reply(int result, int* length) const;
    // Sends the inquiry; the decoded value, or false (record untouched).
    bool Inquire(ViscaCommandId inquiry, ReplyDecode decode, int* value, int p1 = 0);
    // Reads block 0 from the camera into its record; false, nothing read,
    // without a sender or once the camera has gone.
    bool ReadBasicBlock();

    // Paints every label of the reset list by the rule above (each event of
    // the page ends with it).
    void ShowLabels();
    void PaintLabel(const SettingRow& row, LabelColour colour);
    void RefreshSection(int section);
    // The page's wait before each REVERT send.
    void WaitRevertGap();
    // Shows the record's value in the row's control (no hooks).
    void ShowRowValue(const SettingRow& row);

private:
    class Operation;

    // How a change's send ended.
    enum class Sent
    {
        Stored,
        Failed,
        TurnedAway, // nothing reached the camera: another exchange was in flight
    };

    // Runs the step on each hook until one takes it over; false when none does.
    template <typename Step>
    bool HookTakesOver(Step step);
    // Runs a row's change rule with the code.
    void Change(const SettingRow& row, int code);
    Sent SendChange(const SettingRow& row, int code);
    // The control after a change, by the row's rule.
    void ShowChanged(const SettingRow& row, Sent sent);
    // Sends the saved value of the row; true once stored.
    bool RevertRow(const SettingRow& row, int saved);
    bool Succeeded(int result, SuccessRule rule) const;
    // The operation's camera is still attached, so the controls show it.
    bool OperationShown() const { return m_camera.Shown(); }
    // The saved values were taken from the operation's camera.
    bool SavedAreOfRecord() const { return m_saved.AreOf(Camera()); }
    // REVERT would send the row to the camera.
    bool DiffersFromSaved(const SettingRow& row) const;
    void ShowRow(const SettingRow& row);
    const SettingRow* SwitchRowOfButton(int id, int* index) const;
    const SettingRow* RowOfLabel(int labelId) const;

    PageTable m_table;
    CameraSender* m_sender;
    SettingsView& m_view;
    PageServices& m_services;
    PageState m_state;
    int m_idBase;
    PageCamera m_camera;
    SavedValues m_saved;
    bool m_turnedAway = false; // the last send was turned away as busy
    CameraReply m_lastReply;   // the last send's reply, for Reply
};
