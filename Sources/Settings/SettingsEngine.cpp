/*
 * Runs a settings page from its table of rows: user events become camera commands, accepted codes
 * go into the record, and the controls are redrawn from the record. An event handler opens an
 * Operation, lets the table's hooks take steps over, and otherwise applies the shared rule. Send
 * keeps the latest reply, which Reply and Inquire decode, so a reply has to be used before the
 * next Send. The saved values in m_saved are what REVERT goes back to and what the label colours
 * compare against.
 */
#include "Settings/SettingsEngine.h"

#include "Camera/BlockReads.h"
#include "Camera/CameraSender.h"
#include "Camera/CameraInfo.h"
#include "Camera/MyVISCA.h"
#include "Common/CameraTypes.h"

// One event's run: see PageCamera. Each ends with the labels painted.
class SettingsEngine::Operation
{
public:
    explicit Operation(SettingsEngine& engine)
        : m_engine(engine)
    {
        // Begin and End must pair up; tying them to the object's lifetime covers the handlers'
        // early returns as well.
        m_engine.m_camera.Begin();
    }
    ~Operation()
    {
        m_engine.ShowLabels();
        m_engine.m_camera.End();
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

private:
    SettingsEngine& m_engine;
};

SettingsEngine::SettingsEngine(PageTable table, CameraSender& sender, SettingsView& view,
                               PageServices& services, PageState state, int idBase)
    : SettingsEngine(std::move(table), view, services, state, idBase)
{
    m_sender = &sender;
}

// Without a sender the table can still show its record, but Send returns -2 and ReadBasicBlock
// false. m_camera and m_saved are built from parts of m_state, so m_state must be declared before
// them in the class.
SettingsEngine::SettingsEngine(PageTable table, SettingsView& view, PageServices& services, PageState state,
                               int idBase)
    : m_table(std::move(table))
    , m_sender(nullptr)
    , m_view(view)
    , m_services(services)
    , m_state(state)
    , m_idBase(idBase)
    , m_camera(m_state.record, m_state.address, view)
    , m_saved(m_state.snapshot)
{
}

void SettingsEngine::SetCamera(CameraInfo* record, bool reset)
{
    if (record == nullptr)
        return;
    m_state.record = record;
    m_state.address = record->m_address;
    // The snapshot is switched before anything is drawn, since the label colours compare the
    // record with it.
    m_saved.Bring(*record);
    ShowRecord();
    // The labels of the attached record, also inside an operation's wait.
    m_camera.AsAttached([this, reset] {
        // White goes on first because ShowLabels skips labels whose row has no field; those would
        // otherwise keep their old colour. Rows that differ turn red again right after.
        if (reset)
            for (int labelId : m_table.resetLabelIds)
                m_view.SetLabelColour(Id(labelId), LabelColour::White);
        ShowLabels();
    });
}

void SettingsEngine::TakeSavedValues(const CameraInfo& record, SavedCopy copy)
{
    m_saved.Take(record, copy);
}

void SettingsEngine::ShowRecord()
{
    // Shows the attached record, also when called inside an operation's wait.
    m_camera.AsAttached([this] {
        for (int section = 0; section < m_table.sectionCount; ++section)
            RefreshSection(section);
    });
}

int SettingsEngine::Send(const CommandCall& c)
{
    const OperationCamera camera = Camera();
    // Nothing was sent. Being negative, -2 fails under both success rules, and Reply gives no
    // payload for it.
    if (m_sender == nullptr || !camera.Present())
        return -2;
    ViscaParams params{};
    // VISCA_PARAMETER_COUNT must not exceed the 18 bytes of c.p, and must be at least 8 for the
    // line below.
    std::copy(c.p, c.p + VISCA_PARAMETER_COUNT, params.begin());
    // P7 and P8 never reach a packet.
    params[6] = params[7] = 0;
    m_lastReply = m_sender->Request(camera.Transport(), c.id, camera.Address(), params);
    m_turnedAway = m_sender->LastSendTurnedAway();
    return m_lastReply.result;
}

int SettingsEngine::Send(ViscaCommandId id, int p1)
{
    CommandCall call;
    call.id = id;
    call.p[0] = static_cast<unsigned char>(p1);
    return Send(call);
}

// A negative result fails under both rules. A result of 0 passes only for a ZeroOrMore row on a
// camera of type CAMERA_TYPE_IP.
bool SettingsEngine::Succeeded(int result, SuccessRule rule) const
{
    if (result > 0)
        return true;
    // On a serial line 0 means that no reply came at all.
    const bool serial = Camera().Type() != CAMERA_TYPE_IP;
    return result == 0 && rule == SuccessRule::ZeroOrMore && !serial;
}

const unsigned char* SettingsEngine::Reply(int result, int* length) const
{
    *length = 0;
    // The result must equal that of the latest Send; otherwise the caller gets null and length 0.
    // The returned pointer goes into m_lastReply, so it must not be kept across another Send.
    if (result <= 0 || result != m_lastReply.result || m_lastReply.payload.empty() || !Camera().Present())
        return nullptr;
    *length = static_cast<int>(m_lastReply.payload.size());
    return m_lastReply.payload.data();
}

bool SettingsEngine::Inquire(ViscaCommandId inquiry, ReplyDecode decode, int* value, int p1)
{
    const int result = Send(inquiry, p1);
    if (result < 1)
        return false;
    int length = 0;
    const unsigned char* payload = Reply(result, &length);
    // A null payload makes the decoding fail, so the caller's value is written only when this
    // returns true.
    return DecodeReply(decode, payload, length, value);
}

bool SettingsEngine::ReadBasicBlock()
{
    const OperationCamera camera = Camera();
    return m_sender != nullptr && camera.Present() && InquireBasicBlock(*m_sender, camera.Record());
}

void SettingsEngine::PaintLabel(const SettingRow& row, LabelColour colour)
{
    View().SetLabelColour(Id(row.id - 1), colour);
}

bool SettingsEngine::DiffersFromSaved(const SettingRow& row) const
{
    // SavedAreOfRecord is asked before the values are compared, so a snapshot of another camera
    // does not turn labels red. Rows marked NotReverted do not count as differing.
    return row.reverted && row.field.IsSet() && SavedAreOfRecord() &&
           row.field.Get(*Record()) != row.field.Get(m_saved.Shown());
}

void SettingsEngine::ShowLabels()
{
    if (m_state.record == nullptr)
        return;
    for (int labelId : m_table.resetLabelIds)
    {
        // A row's id is one above its label's: label 10013 leads to row 10014, ID_ZOOM_SPEED.
        const SettingRow* row = m_table.Row(labelId + 1);
        if (row != nullptr && row->field.IsSet())
            PaintLabel(*row, DiffersFromSaved(*row) ? LabelColour::Red : LabelColour::White);
    }
}

// Offers a step to the hooks in table order and stops at the first that returns true, so an
// earlier hook hides the step from later ones.
template <typename Step>
bool SettingsEngine::HookTakesOver(Step step)
{
    for (auto& hooks : m_table.hooks)
        if (step(*hooks))
            return true;
    return false;
}

void SettingsEngine::Change(const SettingRow& row, int code)
{
    if (!Attached())
        return;
    const Sent sent = SendChange(row, code);
    // Every hook is told, whatever the outcome, and before the redraw, so a value that a hook puts
    // into the record here is already part of what is shown.
    for (auto& hooks : m_table.hooks)
        hooks->AfterChange(*this, row, sent == Sent::Stored);
    ShowChanged(row, sent);
}

SettingsEngine::Sent SettingsEngine::SendChange(const SettingRow& row, int code)
{
    // Cleared first because a hook may refuse the change without calling Send; the flag of an
    // earlier request would then be taken for this one.
    m_turnedAway = false;
    bool ok = false;
    if (!HookTakesOver([&](RowHooks& hooks) { return hooks.SendChange(*this, row, code, &ok); }))
    {
        const CommandCall call = row.CommandFor(code);
        ok = call.id != 0 && Succeeded(Send(call), row.success);
        // The record changes only once the command has succeeded, so after a failure it still has
        // the old code to redraw from. A hook that takes the step over must store the value
        // itself.
        if (ok)
            row.field.Set(*Record(), code);
    }
    if (ok)
        return Sent::Stored;
    return m_turnedAway ? Sent::TurnedAway : Sent::Failed;
}

void SettingsEngine::ShowChanged(const SettingRow& row, Sent sent)
{
    switch (row.after)
    {
    case AfterChange::RefreshSection:
        // After a failure this also moves the control back, since the record was not changed.
        RefreshSection(row.section);
        break;
    case AfterChange::RestoreControl:
        if (sent != Sent::Stored)
            ShowRow(row);
        break;
    case AfterChange::Nothing:
        // Nothing reached the camera (the sender said why): the control goes
        // back to the record, as the other rules bring it back.
        if (sent == Sent::TurnedAway)
            ShowRow(row);
        break;
    }
}

void SettingsEngine::OnSlider(int id, int position, const wxString& reason)
{
    if (!Attached() || position < 0)
        return;
    Operation operation(*this);
    const int pageId = id - m_idBase;
    // Hooks come before the row lookup and also see ids without a row or of another kind, which is
    // how a Jog slider can work at all.
    for (auto& hooks : m_table.hooks)
        if (hooks->OnSlider(*this, pageId, position, reason))
            return;
    const SettingRow* row = m_table.Row(pageId);
    if (row == nullptr || row->kind != RowKind::Slider)
        return;
    // An empty reason only updates the value text; nothing is sent for it.
    if (!reason.empty())
        Change(*row, row->CodeOfPosition(*Record(), position));
    // The id still carries the base here, so it is not passed through Id() as a row's id would be.
    View().SetValueText(id + 1, row->TextOfPosition(*Record(), position));
}

const SettingRow* SettingsEngine::SwitchRowOfButton(int pageId, int* index) const
{
    for (const SettingRow& row : m_table.rows)
    {
        if (row.kind != RowKind::Switch)
            continue;
        // For ID_D_ZOOM, 10010, button 10011 gives 0 and 10012 gives 1. The row's own id gives -1
        // and is passed over.
        const int i = pageId - row.id - 1;
        if (i >= 0 && i < static_cast<int>(row.choices.size()))
        {
            *index = i;
            return &row;
        }
    }
    return nullptr;
}

void SettingsEngine::OnButton(int id)
{
    if (!Attached())
        return;
    Operation operation(*this);
    const int pageId = id - m_idBase;
    for (auto& hooks : m_table.hooks)
        if (hooks->OnButton(*this, pageId))
            return;
    int index = 0;
    if (const SettingRow* row = SwitchRowOfButton(pageId, &index))
        Change(*row, row->choices[static_cast<size_t>(index)].code);
}

void SettingsEngine::OnCombo(int id, const wxString& text)
{
    if (!Attached())
        return;
    const SettingRow* row = m_table.Row(id - m_idBase);
    if (row == nullptr || row->kind != RowKind::Combo)
        return;
    Operation operation(*this);
    if (const Choice* choice = row->ChoiceForText(text))
        Change(*row, choice->code);
}

const SettingRow* SettingsEngine::RowOfLabel(int labelId) const
{
    // Undoes the id base and steps from the label to its control in one go.
    const SettingRow* row = m_table.Row(labelId - m_idBase + 1);
    return row != nullptr && row->labelClickable ? row : nullptr;
}

void SettingsEngine::OnLabelClicked(int labelId)
{
    if (!Attached())
        return;
    const SettingRow* row = RowOfLabel(labelId);
    if (row == nullptr)
        return;
    Operation operation(*this);
    for (auto& hooks : m_table.hooks)
        if (hooks->OnLabel(*this, *row))
            return;
    if (row->inquiry == 0)
        return;
    int value = 0;
    if (!Inquire(row->inquiry, row->decode, &value, row->inquiryP1))
        return;
    // Only the record takes the value, not the snapshot, so a camera found to differ from its
    // saved values gets a red label when the operation ends.
    row->field.Set(*Record(), value);
    RefreshSection(row->section);
}

void SettingsEngine::Revert(const wxString& askedAddress)
{
    if (!Attached())
        return;
    // Both must hold before anything is sent: the attached camera is the one asked for, and the
    // snapshot was taken from it. Otherwise one camera would receive another's values.
    if (m_state.address != askedAddress || !SavedAreOfRecord())
    {
        m_services.Log("REVERT: the saved values are not of " + askedAddress + "; nothing sent.");
        return;
    }
    Operation operation(*this);
    // The saved values as they are now: another camera's read may renew them
    // during a wait.
    const CameraInfo snapshot = m_saved.Shown();
    if (!m_services.Confirm("Revert to saved values?", m_table.revertCaption))
        return;
    // Points into m_table.rows, so the rows must not be added to or removed until the last loop is
    // done.
    std::vector<const SettingRow*> failed;
    for (const SettingRow& row : m_table.rows)
    {
        if (!row.reverted || !row.field.IsSet())
            continue;
        const int saved = row.field.Get(snapshot);
        // Only rows that differ are sent. The record is read afresh for each row, as an earlier
        // row's hook may have changed it, and a failed row does not stop the rest.
        if (saved != row.field.Get(*Record()) && !RevertRow(row, saved))
            failed.push_back(&row);
    }
    if (!m_table.resetAfterRevert || !OperationShown())
        return;
    // Passing the same record again redraws the whole page and whitens the labels, so the failed
    // rows can be painted only afterwards.
    SetCamera(m_state.record, true);
    // A row that did not go back must not end looking reverted.
    for (const SettingRow* row : failed)
        PaintLabel(*row, LabelColour::Red);
}

// Sends one saved value and stores it in the record on success. On failure the record keeps its
// present value and the label turns red.
bool SettingsEngine::RevertRow(const SettingRow& row, int saved)
{
    bool ok = false;
    if (!HookTakesOver([&](RowHooks& hooks) { return hooks.RevertRow(*this, row, saved, &ok); }))
    {
        // A saved code without a command counts as failed, unsent.
        const CommandCall call = row.CommandFor(saved);
        if (call.id != 0)
        {
            // The wait precedes each command sent here, the first included. A hook that sends for
            // itself does not get it from this path.
            WaitRevertGap();
            // Stricter than a normal change: a result of 0 fails here even for a ZeroOrMore row.
            ok = Send(call) > 0;
        }
    }
    if (!ok)
    {
        PaintLabel(row, LabelColour::Red);
        return false;
    }
    // Runs after a hook's success too, so a RevertRow hook needs only to report it through ok.
    row.field.Set(*Record(), saved);
    // With resetAfterRevert set, Revert redraws the page once at the end, so drawing row by row is
    // left out.
    if (!m_table.resetAfterRevert)
    {
        ShowRow(row);
        PaintLabel(row, LabelColour::White);
    }
    return true;
}

void SettingsEngine::WaitRevertGap()
{
    if (m_table.revertGapMs > 0)
        m_services.Sleep(m_table.revertGapMs);
}

void SettingsEngine::RefreshSection(int section)
{
    // Asked on each refresh because a wait within the operation may have let the page turn to
    // another camera, whose controls must not be overwritten.
    if (m_state.record == nullptr || !OperationShown())
        return;
    for (const SettingRow& row : m_table.rows)
        if (row.section == section)
            ShowRow(row);
    for (auto& hooks : m_table.hooks)
        hooks->AfterRefresh(*this, section);
}

void SettingsEngine::ShowRow(const SettingRow& row)
{
    for (auto& hooks : m_table.hooks)
        if (hooks->ShowRow(*this, row))
            return;
    ShowRowValue(row);
}

void SettingsEngine::ShowRowValue(const SettingRow& row)
{
    if (m_state.record == nullptr || !row.field.IsSet())
        return;
    const CameraInfo& record = *Record();
    const int code = row.field.Get(record);
    switch (row.kind)
    {
    case RowKind::Switch:
        // Comparing addresses turns the chosen entry back into its button index, so at most one
        // button is selected even if two share a code. For ID_SLOW_SHUTTER, 10048, index 1 is
        // button 10050. A code without a choice leaves the buttons as they are.
        for (size_t i = 0; i < row.choices.size(); ++i)
            if (&row.choices[i] == row.ChoiceForCode(code))
                View().SelectButton(Id(row.id + 1 + static_cast<int>(i)));
        break;
    case RowKind::Combo:
        if (const Choice* choice = row.ChoiceForCode(code))
            View().SetComboText(Id(row.id), choice->text);
        else if (row.unknown == UnknownCode::ShowsNothing)
            View().SetComboText(Id(row.id), wxString());
        break;
    case RowKind::Slider:
        // The record is passed along because a row's mapping may depend on the camera as well as
        // on the code.
        View().SetSliderPosition(Id(row.id), row.PositionOfCode(record, code));
        break;
    case RowKind::Jog:
        break;
    }
}
