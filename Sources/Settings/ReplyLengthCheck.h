#pragma once
// A label click whose inquiry must answer with a payload of one exact length
// (IMAGE FLIP: four bytes); any other reply is logged and changes nothing.
#include "Settings/RowHooks.h"

class ReplyLengthCheck : public RowHooks
{
public:
    ReplyLengthCheck(int rowId, int payloadLength);

    bool OnLabel(SettingsEngine& engine, const SettingRow& row) override;

private:
    int m_rowId;
    int m_payloadLength;
};
