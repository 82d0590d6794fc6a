/*
 * Builds the table behind the advanced settings page: each row ties a control to a CameraInfo
 * field, the commands that change it and the inquiry that reads it back. MakeAdvancedPage
 * assembles the rows through the small helpers above it, which fix the reply and failure rules
 * common to a kind of control. Where a slider position is not itself the camera's value, a pair of
 * mapping functions and a text function go with the row. Nothing here talks to a camera; the table
 * only describes how that is done, and its hooks handle the exceptions.
 */
#include "Settings/AdvancedPage.h"

#include <iterator>

#include "Settings/SettingsEngine.h"
#include "Settings/TallyCapability.h"

using namespace advanced;

namespace
{
// Entries above 100 are the slow speeds 1..10 and 25 per second.
constexpr int kPresetSpeeds[PRESET_SPEED_POSITIONS] = {
    101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 1,  2,  125, 3,  4,  5,
    6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16, 17, 18,  19, 20, 21,
    22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32, 33, 33,  34, 35, 36};
static_assert(std::size(kPresetSpeeds) == PRESET_SPEED_POSITIONS);

// This and the next function must stay exact inverses, or a value read back would put the slider
// somewhere else than where it was set. GAMMA_OFFSET_ZERO is the position that stands for offset
// 0.
int GammaOffsetOf(const CameraInfo&, int position) { return position - GAMMA_OFFSET_ZERO; }
int GammaPositionOf(const CameraInfo&, int offset) { return offset + GAMMA_OFFSET_ZERO; }
wxString GammaOffsetText(const CameraInfo&, int position)
{
    return wxString::Format("%d", position - GAMMA_OFFSET_ZERO);
}

int PresetSpeedOf(const CameraInfo&, int position) { return PresetSpeedAt(position); }
int PresetPositionOf(const CameraInfo&, int speed) { return PresetSpeedPosition(speed); }
wxString PresetSpeedTextAt(const CameraInfo&, int position) { return PresetSpeedText(PresetSpeedAt(position)); }

wxString PtMaxSpeedText(const CameraInfo&, int position)
{
    // Position 0 would come out as "0/sec" by the formula, so it has its own text; position 1
    // reads "10/sec" and 18 reads "180/sec".
    return position == 0 ? wxString("5/sec") : wxString::Format("%d/sec", position * 10);
}

// The sliders and boxes: a reply of another type still counts, and a refusal
// puts back only the control itself.
SettingRow& Immediate(SettingRow& row)
{
    // Changes the row passed in and returns it, so a caller holding a local row has to return or
    // store a copy, as the helpers below do by returning by value.
    return row.Succeeds(SuccessRule::ZeroOrMore).Then(AfterChange::RestoreControl);
}

SettingRow Slider(const char* name, int id, int section, int CameraInfo::*field, int maximum,
                  ViscaCommandId command, ViscaCommandId inquiry)
{
    // One command serves the whole range, with the value travelling as its first parameter.
    SettingRow row = SettingRow::Slider(name, id, section, field, maximum)
                         .Sends(command, ParamForm::CodeInP1)
                         .Reads(inquiry, ReplyDecode::Byte2);
    return Immediate(row);
}

SettingRow Combo(const char* name, int id, int section, int CameraInfo::*field, std::vector<Choice> choices,
                 ViscaCommandId inquiry)
{
    // No Sends here, unlike Slider: every choice names its own command and, where needed, the
    // parameter for it.
    SettingRow row = SettingRow::Combo(name, id, section, field, std::move(choices)).Reads(inquiry, ReplyDecode::Byte2);
    return Immediate(row);
}

SettingRow Switch(const char* name, int rowId, int section, RecordField field, std::vector<Choice> buttons,
                  ViscaCommandId inquiry, ReplyDecode decode)
{
    // Not passed through Immediate, so switches keep SettingRow's own rules for judging a reply
    // and for what follows a refusal.
    return SettingRow::Switch(name, rowId, section, field, std::move(buttons)).Reads(inquiry, decode);
}

// A saved code that no choice of the row stands for exactly is not sent
// back: POWER UP ACTION shows "HOME" for any unknown code, but must not send it.
class ExactRevert : public RowHooks
{
public:
    bool RevertRow(SettingsEngine&, const SettingRow& row, int saved, bool* ok) override
    {
        // False leaves the row to the usual handling; only POWER UP ACTION is examined further.
        if (row.id != ID_POWER_UP_ACTION)
            return false;
        // With the codes 3, 2, 1 and 0 in the row, a saved 2 matches ON and is left to the usual
        // revert. A saved 7 matches nothing, so the hook claims the row and reports through ok
        // that it was not restored.
        for (const Choice& choice : row.choices)
            if (choice.code == saved)
                return false;
        *ok = false;
        return true;
    }
};
} // namespace

int PresetSpeedAt(int position)
{
    // Guards the table access; a position outside it yields 0, which is no entry of the table.
    if (position < 0 || position >= PRESET_SPEED_POSITIONS)
        return 0;
    return kPresetSpeeds[position];
}

int PresetSpeedPosition(int speed)
{
    // The first match wins: 33 stands at positions 43 and 44, so speed 33 gives 43. A speed not in
    // the table gives 0, the same position as code 101.
    for (int p = 0; p < PRESET_SPEED_POSITIONS; ++p)
        if (kPresetSpeeds[p] == speed)
            return p;
    return 0;
}

wxString PresetSpeedText(int speed)
{
    // Codes above 100 carry the rate itself after the hundred, the others count in tens: 101 reads
    // "1/sec", 125 reads "25/sec" and 3 reads "30/sec". That is why 125 sits between 2 and 3 in
    // the table: the slider then rises steadily.
    return wxString::Format("%d/sec", speed > 100 ? speed % 100 : speed * 10);
}

SettingRow PresetSpeedRow(int section)
{
    // The slider runs over table positions, not speeds, so its maximum is the last index and Maps
    // translates both ways. Position 12 stands for code 125 and shows "25/sec"; code 125 read back
    // leads to position 12 again.
    SettingRow row = SettingRow::Slider("PRESET SPEED", ID_PRESET_SPEED, section, &CameraInfo::m_presetSpeed,
                                        PRESET_SPEED_POSITIONS - 1)
                         .Sends(VISCA_PRESET_SPD, ParamForm::CodeInP1)
                         .Maps(PresetSpeedOf, PresetPositionOf)
                         .Shows(PresetSpeedTextAt)
                         .Reads(VISCA_INQ_PRESET_SPEED, ReplyDecode::Byte2);
    return Immediate(row);
}

PageTable MakeAdvancedPage()
{
    PageTable page;
    page.sectionCount = SECTION_COUNT;
    page.resetLabelIds = {11007, 11009, 11012, 11016, 11018, 11022, 11026,
                          11029, 11032, 11036, 11047, 11049, 11052, 11055};
    std::vector<SettingRow>& rows = page.rows;

    // The last number of each choice is the parameter sent, the second the code compared with the
    // reply; here they agree, so one command covers all four levels.
    rows.push_back(Combo("CHROMA SUPPRESS", ID_CHROMA_SUPPRESS, COLOR, &CameraInfo::m_chromaSuppress,
                         {{"OFF", 0, VISCA_CHROMA_SPRS, 0},
                          {"1", 1, VISCA_CHROMA_SPRS, 1},
                          {"2", 2, VISCA_CHROMA_SPRS, 2},
                          {"3", 3, VISCA_CHROMA_SPRS, 3}},
                         VISCA_INQ_CHROMA_SUPPRESS));
    // The offset can be negative, so it is sent and read as a sign with nibbles instead of the
    // single byte the other sliders use.
    SettingRow gamma = SettingRow::Slider("GAMMA OFFSET", ID_GAMMA_OFFSET, COLOR, &CameraInfo::m_gammaOffset, 81)
                           .Sends(VISCA_GAMMA_OFST, ParamForm::SignAndNibblesP4P6)
                           .Maps(GammaOffsetOf, GammaPositionOf)
                           .Shows(GammaOffsetText)
                           .Reads(VISCA_INQ_GAMMA_OFFSET, ReplyDecode::SignAndNibblesAt5To7);
    rows.push_back(Immediate(gamma));

    rows.push_back(Switch("ACTION LOCK", ID_ACTION_LOCK, MOTION, &CameraInfo::m_actionLock,
                          {{"ON", 1, VISCA_ACTION_LOCK_ON}, {"OFF", 0, VISCA_ACTION_LOCK_OFF}},
                          VISCA_INQ_ACTION_LOCK, ReplyDecode::Byte2Is2));
    // The trailing true marks HOME as the choice shown for a code the row does not know.
    // ExactRevert relies on this row's id and codes, so a choice added here is accepted there
    // without further change.
    rows.push_back(Combo("POWER UP ACTION", ID_POWER_UP_ACTION, MOTION, &CameraInfo::m_powerUpAction,
                         {{"OFF", 3, VISCA_POWER_UP_OFF},
                          {"ON", 2, VISCA_POWER_UP_ON},
                          {"HOME", 1, VISCA_POWER_UP_HOME, 0, true},
                          {"PRESET1", 0, VISCA_POWER_UP_PRESET1}},
                         VISCA_INQ_POWER_UP_ACTION));
    rows.push_back(Switch("SMART FLIP", ID_SMART_FLIP, MOTION, &CameraInfo::m_smartFlip,
                          {{"ON", 1, VISCA_SMART_FLIP_ON}, {"OFF", 0, VISCA_SMART_FLIP_OFF}},
                          VISCA_INQ_SMART_FLIP, ReplyDecode::Byte2Is2));
    // Decoded with Byte2, not Byte2Is2 as the ON/OFF switches are, so its codes are 2 and 3
    // instead of 1 and 0. Decode and codes have to be changed together.
    rows.push_back(Switch("DIRECTION", ID_DIRECTION, MOTION, &CameraInfo::m_ptDirection,
                          {{"NORMAL", 2, VISCA_PT_DIRECTION_NORMAL}, {"INVERSE", 3, VISCA_PT_DIRECTION_INVERSE, 0, true}},
                          VISCA_INQ_PT_DIRECTION, ReplyDecode::Byte2));
    rows.push_back(PresetSpeedRow(MOTION));
    SettingRow maxSpeed = Slider("PT MAX SPEED", ID_PT_MAX_SPEED, MOTION, &CameraInfo::m_ptMaxSpeed, 18,
                                 VISCA_PT_MAX_SPEED, VISCA_INQ_PT_MAX_SPEED);
    // Only the text is added here; the slider's plain position is still what gets sent, unlike
    // PRESET SPEED with its mapping.
    rows.push_back(maxSpeed.Shows(PtMaxSpeedText));
    rows.push_back(Switch("PT WITH ZOOM", ID_PT_WITH_ZOOM, MOTION, &CameraInfo::m_ptWithZoom,
                          {{"ON", 1, VISCA_PTWZ_ON}, {"OFF", 0, VISCA_PTWZ_OFF}}, VISCA_INQ_PT_WITH_ZOOM,
                          ReplyDecode::Byte2Is2));
    rows.push_back(Combo("ACCELLERATION", ID_ACCELERATION, MOTION, &CameraInfo::m_acceleration,
                         {{"LOW", 0, VISCA_ACCELERATION, 0},
                          {"MIDDLE", 1, VISCA_ACCELERATION, 1},
                          {"HIGH", 2, VISCA_ACCELERATION, 2}},
                         VISCA_INQ_ACCELERATION));

    rows.push_back(Combo("INPUT", ID_AUDIO_INPUT, AUDIO, &CameraInfo::m_audioInput,
                         {{"OFF", 0, VISCA_AUDIO_INPUT, 0},
                          {"LINE", 1, VISCA_AUDIO_INPUT, 1},
                          {"MIC", 2, VISCA_AUDIO_INPUT, 2}},
                         VISCA_INQ_AUDIO_INPUT));
    rows.push_back(Slider("LINE VOL.", ID_LINE_VOLUME, AUDIO, &CameraInfo::m_lineVolume, 32, VISCA_LINE_VOL,
                          VISCA_INQ_LINE_VOLUME));
    rows.push_back(Slider("MIC VOL.", ID_MIC_VOLUME, AUDIO, &CameraInfo::m_micVolume, 32, VISCA_MIC_VOL,
                          VISCA_INQ_MIC_VOLUME));

    // The codes are not consecutive and differ from the list order, so a choice must be found by
    // its code, never by its index.
    rows.push_back(Combo("TALLY", ID_TALLY, MISCELLANEOUS, &CameraInfo::m_tally,
                         {{"ENABLE", 5, VISCA_TALLY_ALWS},
                          {"ALWAYS ON", 15, VISCA_TALLY_ON},
                          {"ALWAYS OFF", 0, VISCA_TALLY_OFF}},
                         VISCA_INQ_TALLY));

    // The page owns its hooks. Each is tied to one row by control id, so renaming or replacing
    // that id has to reach the hook as well.
    page.hooks.push_back(std::make_unique<ExactRevert>());
    page.hooks.push_back(std::make_unique<TallyCapability>(ID_TALLY));
    return page;
}
