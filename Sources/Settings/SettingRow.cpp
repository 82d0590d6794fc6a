/*
 * Turns a setting's table data into behaviour: values move between a record field and an int code,
 * between codes and slider positions, and codes are packed into command parameters or unpacked
 * from replies. The factory functions fill a row by kind, and the chained setters then adjust that
 * same row. For a change, a position or text becomes a code, CommandFor turns the code into a
 * command, and RecordField stores it; for an inquiry, DecodeReply yields the code for the same
 * field.
 */
#include "Settings/SettingRow.h"

#include <cstdlib>

// Each constructor fills one kind of accessor, so the order of the tests does not matter. An unset
// field reads as 0, which only IsSet tells apart from a real 0.
int RecordField::Get(const CameraInfo& record) const
{
    if (m_int != nullptr)
        return record.*m_int;
    if (m_bool != nullptr)
        return (record.*m_bool) ? 1 : 0;
    if (m_array != nullptr)
        return (record.*m_array)[m_index];
    if (m_get != nullptr)
        return m_get(record);
    return 0;
}

// A bool field keeps only zero or non-zero, so setting 2 reads back as 1. An unset field ignores
// the value.
void RecordField::Set(CameraInfo& record, int value) const
{
    if (m_int != nullptr)
        record.*m_int = value;
    else if (m_bool != nullptr)
        record.*m_bool = value != 0;
    else if (m_array != nullptr)
        (record.*m_array)[m_index] = value;
    else if (m_set != nullptr)
        m_set(record, value);
}

SettingRow SettingRow::Switch(const char* name, int rowId, int section, RecordField field,
                              std::vector<Choice> buttons)
{
    // The order of the buttons matters: the engine treats choice 0 as window rowId + 1 and choice
    // 1 as rowId + 2.
    SettingRow row;
    row.name = name;
    row.kind = RowKind::Switch;
    row.id = rowId;
    row.section = section;
    row.field = field;
    row.choices = std::move(buttons);
    return row;
}

SettingRow SettingRow::Slider(const char* name, int id, int section, RecordField field, int maximum)
{
    SettingRow row;
    row.name = name;
    row.kind = RowKind::Slider;
    row.id = id;
    row.section = section;
    row.field = field;
    row.maximum = maximum;
    return row;
}

SettingRow SettingRow::Combo(const char* name, int id, int section, RecordField field,
                             std::vector<Choice> choices)
{
    SettingRow row;
    row.name = name;
    row.kind = RowKind::Combo;
    row.id = id;
    row.section = section;
    row.field = field;
    row.choices = std::move(choices);
    return row;
}

SettingRow SettingRow::Jog(const char* name, int id, int section)
{
    // The field stays unset, so the engine's shared rules neither show, compare nor revert this
    // row.
    SettingRow row;
    row.name = name;
    row.kind = RowKind::Jog;
    row.id = id;
    row.section = section;
    row.maximum = 2;
    row.reverted = false;
    row.labelClickable = false;
    return row;
}

SettingRow& SettingRow::Sends(ViscaCommandId id, ParamForm paramForm)
{
    command = id;
    form = paramForm;
    return *this;
}

SettingRow& SettingRow::Reads(ViscaCommandId id, ReplyDecode replyDecode, int p1)
{
    inquiry = id;
    decode = replyDecode;
    inquiryP1 = p1;
    return *this;
}

// The two functions should undo each other: the engine stores the code of a position and later
// places the slider by the position of that code. A null function means that position and code are
// equal.
SettingRow& SettingRow::Maps(int (*codeOf)(const CameraInfo&, int), int (*positionOf)(const CameraInfo&, int))
{
    m_codeOf = codeOf;
    m_positionOf = positionOf;
    return *this;
}

SettingRow& SettingRow::Shows(wxString (*textOf)(const CameraInfo&, int))
{
    m_textOf = textOf;
    return *this;
}

SettingRow& SettingRow::Succeeds(SuccessRule rule)
{
    success = rule;
    return *this;
}

SettingRow& SettingRow::Then(AfterChange afterChange)
{
    after = afterChange;
    return *this;
}

SettingRow& SettingRow::Unknown(UnknownCode unknownCode)
{
    unknown = unknownCode;
    return *this;
}

SettingRow& SettingRow::NotReverted()
{
    reverted = false;
    return *this;
}

SettingRow& SettingRow::LabelInert()
{
    labelClickable = false;
    return *this;
}

const Choice* SettingRow::ChoiceForCode(int code) const
{
    // An exact code wins over a catch-all entry wherever the two stand in the list, hence two
    // passes. The returned pointer goes into choices and is good only while that vector is
    // unchanged.
    for (const Choice& c : choices)
        if (c.code == code)
            return &c;
    for (const Choice& c : choices)
        if (c.anyOtherCode)
            return &c;
    return nullptr;
}

const Choice* SettingRow::ChoiceForText(const wxString& text) const
{
    for (const Choice& c : choices)
        if (c.text == text)
            return &c;
    return nullptr;
}

int SettingRow::CodeOfPosition(const CameraInfo& record, int position) const
{
    return m_codeOf != nullptr ? m_codeOf(record, position) : position;
}

int SettingRow::PositionOfCode(const CameraInfo& record, int code) const
{
    return m_positionOf != nullptr ? m_positionOf(record, code) : code;
}

wxString SettingRow::TextOfPosition(const CameraInfo& record, int position) const
{
    if (m_textOf != nullptr)
        return m_textOf(record, position);
    return wxString::Format("%d", position);
}

CommandCall SettingRow::CommandFor(int code) const
{
    CommandCall call;
    if (kind == RowKind::Slider)
    {
        // One command serves all positions of a slider. If Sends was not called, the id stays 0
        // and callers send nothing.
        call.id = command;
        PutCode(call, form, code, field.Index());
        return call;
    }
    // A switch or combo: only a code one of its choices stands for.
    if (const Choice* c = ChoiceForCode(code))
    {
        // The choice's own p1 is sent, not the code. A code matched only by a catch-all entry
        // therefore sends that entry's command.
        call.id = c->command;
        call.p[0] = static_cast<unsigned char>(c->p1);
    }
    return call;
}

// Writes only the bytes its form uses, so the call must come in zeroed. P1 is p[0].
void PutCode(CommandCall& call, ParamForm form, int code, int colourIndex)
{
    switch (form)
    {
    case ParamForm::None:
        break;
    case ParamForm::CodeInP1:
        call.p[0] = static_cast<unsigned char>(code);
        break;
    case ParamForm::NibblesInP1P2:
        // Only the low eight bits travel: 0x5A becomes 0x05 and 0x0A.
        call.p[0] = static_cast<unsigned char>((code >> 4) & 0x0F);
        call.p[1] = static_cast<unsigned char>(code & 0x0F);
        break;
    case ParamForm::CodeInP2:
        call.p[1] = static_cast<unsigned char>(code);
        break;
    case ParamForm::ColorNibblesInP3P4:
        call.p[1] = static_cast<unsigned char>(colourIndex);
        call.p[2] = static_cast<unsigned char>((code >> 4) & 0x0F);
        call.p[3] = static_cast<unsigned char>(code & 0x0F);
        break;
    case ParamForm::SignAndNibblesP4P6: {
        // Sign and magnitude travel apart: -20 gives p[3] = 1, p[4] = 1 and p[5] = 4, as 20 is
        // 0x14.
        const int magnitude = std::abs(code);
        call.p[3] = code < 0 ? 1 : 0;
        call.p[4] = static_cast<unsigned char>((magnitude >> 4) & 0x0F);
        call.p[5] = static_cast<unsigned char>(magnitude & 0x0F);
        break;
    }
    }
}

bool DecodeReply(ReplyDecode decode, const unsigned char* payload, int length, int* value)
{
    // Checked before a byte is read, so a null or short payload fails and leaves *value as it was.
    auto has = [&](int bytes) { return payload != nullptr && length >= bytes; };
    switch (decode)
    {
    case ReplyDecode::Byte2:
        if (!has(3))
            return false;
        *value = payload[2];
        return true;
    case ReplyDecode::Byte2Is2:
        if (!has(3))
            return false;
        *value = payload[2] == 0x02 ? 1 : 0;
        return true;
    case ReplyDecode::Byte2Is6:
        if (!has(3))
            return false;
        *value = payload[2] == 0x06 ? 1 : 0;
        return true;
    case ReplyDecode::Byte3:
        if (!has(4))
            return false;
        *value = payload[3];
        return true;
    case ReplyDecode::NibblesAt4And5:
        // Six bytes are needed because the last index is 5. Bytes 0x03 and 0x0C give 3 * 16 + 12 =
        // 60.
        if (!has(6))
            return false;
        *value = (payload[4] & 0x0F) * 16 + (payload[5] & 0x0F);
        return true;
    case ReplyDecode::NibblesAt2And3:
        if (!has(4))
            return false;
        *value = (payload[2] & 0x0F) * 16 + (payload[3] & 0x0F);
        return true;
    case ReplyDecode::SignAndNibblesAt5To7: {
        if (!has(8))
            return false;
        // The reverse of SignAndNibblesP4P6: bytes 1, 1, 4 give -20, and any non-zero sign byte
        // means negative.
        const int magnitude = (payload[6] & 0x0F) * 16 + (payload[7] & 0x0F);
        *value = payload[5] != 0 ? -magnitude : magnitude;
        return true;
    }
    }
    return false;
}
