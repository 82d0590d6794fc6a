/*
 * Lets one row's label click store a value only when the reply has the exact expected length, and
 * leaves clicks on other rows to the engine.
 */
#include "Settings/ReplyLengthCheck.h"

#include "Settings/SettingsEngine.h"

ReplyLengthCheck::ReplyLengthCheck(int rowId, int payloadLength)
    : m_rowId(rowId)
    , m_payloadLength(payloadLength)
{
}

bool ReplyLengthCheck::OnLabel(SettingsEngine& engine, const SettingRow& row)
{
    if (row.id != m_rowId)
        return false;
    const int result = engine.Send(row.inquiry, row.inquiryP1);
    // True even without a reply, so the engine does not send the table's inquiry as a second try.
    if (result < 1)
        return true;
    int length = 0;
    const unsigned char* payload = engine.Reply(result, &length);
    int value = 0;
    if (length != m_payloadLength || !DecodeReply(row.decode, payload, length, &value))
    {
        engine.Services().Log("No expected response.");
        return true;
    }
    row.field.Set(*engine.Record(), value);
    engine.RefreshSection(row.section);
    return true;
}
