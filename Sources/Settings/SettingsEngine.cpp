#include "Settings/SettingsEngine.h"

#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"
#include "Camera/MyVISCA.h"
#include "Common/CameraTypes.h"

SettingsEngine::SettingsEngine(PageTable table, CameraControl& sender, SettingsView& view,
                               PageServices& services, PageState state, int idBase)
    : m_table(std::move(table))
    , m_sender(&sender)
    , m_view(view)
    , m_services(services)
    , m_state(state)
    , m_idBase(idBase)
{
}

SettingsEngine::SettingsEngine(PageTable table, SettingsView& view, PageServices& services, PageState state,
                               int idBase)
    : m_table(std::move(table))
    , m_sender(nullptr)
    , m_view(view)
    , m_services(services)
    , m_state(state)
    , m_idBase(idBase)
{
}

bool SettingsEngine::SnapshotIsOfRecord() const
{
    return m_state.record != nullptr && !m_state.snapshot.m_address.empty() &&
           m_state.snapshot.m_address == m_state.record->m_address;
}

void SettingsEngine::SetCamera(CameraInfo* record, bool reset)
{
    if (record == nullptr)
        return;
    m_state.record = record;
    m_state.address = record->m_address;
    ShowRecord();
    if (!reset)
        return;
    for (int labelId : m_table.resetLabelIds)
        m_view.SetLabelColour(Id(labelId), LabelColour::White);
}

void SettingsEngine::ShowRecord()
{
    for (int section = 0; section < m_table.sectionCount; ++section)
        RefreshSection(section);
}

int SettingsEngine::Send(const CommandCall& c)
{
    if (m_state.record == nullptr || m_sender == nullptr)
        return -2;
    const unsigned char* p = c.p;
    return m_sender->SendCommand(m_state.record->m_transport, c.id, m_state.address, VISCA_UDP_PORT,
                                static_cast<signed char>(p[0]), p[1], p[2], p[3], p[4], p[5], p[6],
                                p[7], p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15], p[16],
                                p[17]);
}

int SettingsEngine::Send(ViscaCommandId id, int p1)
{
    CommandCall call;
    call.id = id;
    call.p[0] = static_cast<unsigned char>(p1);
    return Send(call);
}

bool SettingsEngine::Succeeded(int result, SuccessRule rule) const
{
    if (result > 0)
        return true;
    // On a serial line 0 means that no reply came at all.
    const bool serial = m_state.record == nullptr || m_state.record->m_type != CAMERA_TYPE_IP;
    return result == 0 && rule == SuccessRule::ZeroOrMore && !serial;
}

const unsigned char* SettingsEngine::Reply(int result, int* length) const
{
    *length = 0;
    if (result <= 0 || m_state.record == nullptr || m_state.record->m_transport == nullptr)
        return nullptr;
    MyVISCA* transport = m_state.record->m_transport;
    const int bounded = result < MyVISCA::BUFFER_SIZE ? result : MyVISCA::BUFFER_SIZE;
    return transport->GetPayload(transport->m_buffer, bounded, length);
}

bool SettingsEngine::Inquire(ViscaCommandId inquiry, ReplyDecode decode, int* value, int p1)
{
    const int result = Send(inquiry, p1);
    if (result < 1)
        return false;
    int length = 0;
    const unsigned char* payload = Reply(result, &length);
    return DecodeReply(decode, payload, length, value);
}

void SettingsEngine::PaintLabel(const SettingRow& row, LabelColour colour)
{
    m_view.SetLabelColour(Id(row.id - 1), colour);
}

void SettingsEngine::MarkIfChanged(const SettingRow& row)
{
    if (!SnapshotIsOfRecord() || !row.field.IsSet())
        return;
    if (row.field.Get(*m_state.record) != row.field.Get(m_state.snapshot))
        PaintLabel(row, LabelColour::Red);
}

void SettingsEngine::Change(const SettingRow& row, int code)
{
    if (!Attached())
        return;
    bool ok = false;
    bool sentByHook = false;
    for (auto& hooks : m_table.hooks)
        if ((sentByHook = hooks->SendChange(*this, row, code, &ok)))
            break;
    if (!sentByHook)
    {
        const CommandCall call = row.CommandFor(code);
        ok = call.id != 0 && Succeeded(Send(call), row.success);
        if (ok)
        {
            row.field.Set(*m_state.record, code);
            MarkIfChanged(row);
        }
    }
    for (auto& hooks : m_table.hooks)
        hooks->AfterChange(*this, row, ok);
    switch (row.after)
    {
    case AfterChange::RefreshSection:
        RefreshSection(row.section);
        break;
    case AfterChange::RestoreControl:
        if (!ok)
            ShowRow(row);
        break;
    case AfterChange::Nothing:
        break;
    }
}

void SettingsEngine::OnSlider(int id, int position, const wxString& reason)
{
    if (!Attached() || position < 0)
        return;
    const int pageId = id - m_idBase;
    for (auto& hooks : m_table.hooks)
        if (hooks->OnSlider(*this, pageId, position, reason))
            return;
    const SettingRow* row = m_table.Row(pageId);
    if (row == nullptr || row->kind != RowKind::Slider)
        return;
    if (!reason.empty())
        Change(*row, row->CodeOfPosition(*m_state.record, position));
    m_view.SetValueText(id + 1, row->TextOfPosition(*m_state.record, position));
}

const SettingRow* SettingsEngine::SwitchRowOfButton(int pageId, int* index) const
{
    for (const SettingRow& row : m_table.rows)
    {
        if (row.kind != RowKind::Switch)
            continue;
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
    if (const Choice* choice = row->ChoiceForText(text))
        Change(*row, choice->code);
}

const SettingRow* SettingsEngine::RowOfLabel(int labelId) const
{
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
    for (auto& hooks : m_table.hooks)
        if (hooks->OnLabel(*this, *row))
            return;
    if (row->inquiry == 0)
        return;
    int value = 0;
    if (!Inquire(row->inquiry, row->decode, &value, row->inquiryP1))
        return;
    row->field.Set(*m_state.record, value);
    RefreshSection(row->section);
}

void SettingsEngine::Revert()
{
    if (!Attached())
        return;
    if (!SnapshotIsOfRecord())
    {
        m_services.Log("REVERT: the saved values are not of " + m_state.address + "; nothing sent.");
        return;
    }
    if (!m_services.Confirm("Revert to saved values?", m_table.revertCaption))
        return;
    std::vector<const SettingRow*> failed;
    for (const SettingRow& row : m_table.rows)
    {
        if (!row.reverted || !row.field.IsSet())
            continue;
        const int saved = row.field.Get(m_state.snapshot);
        if (saved == row.field.Get(*m_state.record))
            continue;
        bool ok = false;
        bool sentByHook = false;
        for (auto& hooks : m_table.hooks)
            if ((sentByHook = hooks->RevertRow(*this, row, saved, &ok)))
                break;
        if (!sentByHook)
        {
            // A saved code without a command counts as failed, unsent.
            const CommandCall call = row.CommandFor(saved);
            if (call.id != 0)
            {
                WaitRevertGap();
                ok = Send(call) > 0;
            }
        }
        if (ok)
        {
            row.field.Set(*m_state.record, saved);
            if (!m_table.resetAfterRevert)
            {
                ShowRow(row);
                PaintLabel(row, LabelColour::White);
            }
            continue;
        }
        PaintLabel(row, LabelColour::Red);
        failed.push_back(&row);
    }
    if (!m_table.resetAfterRevert)
        return;
    SetCamera(m_state.record, true);
    // A row that did not go back must not end looking reverted.
    for (const SettingRow* row : failed)
        PaintLabel(*row, LabelColour::Red);
}

void SettingsEngine::WaitRevertGap()
{
    if (m_table.revertGapMs > 0)
        m_services.Sleep(m_table.revertGapMs);
}

void SettingsEngine::RefreshSection(int section)
{
    if (m_state.record == nullptr)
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
    const CameraInfo& record = *m_state.record;
    const int code = row.field.Get(record);
    switch (row.kind)
    {
    case RowKind::Switch:
        for (size_t i = 0; i < row.choices.size(); ++i)
            if (&row.choices[i] == row.ChoiceForCode(code))
                m_view.SelectButton(Id(row.id + 1 + static_cast<int>(i)));
        break;
    case RowKind::Combo:
        if (const Choice* choice = row.ChoiceForCode(code))
            m_view.SetComboText(Id(row.id), choice->text);
        else if (row.unknown == UnknownCode::ShowsNothing)
            m_view.SetComboText(Id(row.id), wxString());
        break;
    case RowKind::Slider:
        m_view.SetSliderPosition(Id(row.id), row.PositionOfCode(record, code));
        break;
    case RowKind::Jog:
        break;
    }
}
