/*
 * Adds the seven exposure rows to a page and one hook for what they cannot express alone. A change
 * first passes through SendChange, where exposure compensation is handled specially, and then
 * AfterChange fetches the values the camera may have altered as a result. ExposureOptions picks
 * between re-reading the whole block and asking for single values, and sets the waits. The record
 * is the shared state: the hook reads the mode and the compensation flag from it and writes
 * confirmed values back. Sliders are enabled from the mode in the record, so that has to be
 * current first.
 */
#include "Settings/ExposureRows.h"

#include <vector>

#include "Camera/BlockReads.h"
#include "Settings/LabelTable.h"
#include "Settings/SettingsEngine.h"

namespace
{
constexpr int kAeFullAuto = 0;
constexpr int kAeManual = 3;
constexpr int kAeShutterPriority = 10;
constexpr int kAeIrisPriority = 11;
constexpr int kAeBright = 13;
// Lies outside the level codes 0 to 255, so one record field can hold both the level and the off
// state.
constexpr int kExpCompOff = -1;
constexpr int kAeRereadWaitMs = 100;
constexpr int kRereadWaitMs = 50;

// These wrappers give the shared lookup functions the signature Maps expects; the record is not
// used.
int GainLimitCodeOf(const CameraInfo&, int p) { return GainLimitCode(p); }
int GainLimitPositionOf(const CameraInfo&, int c) { return GainLimitPosition(c); }
int IrisCodeOf(const CameraInfo&, int p) { return IrisCode(p); }
int IrisPositionOf(const CameraInfo&, int c) { return IrisPosition(c); }
int GainCodeOf(const CameraInfo&, int p) { return GainCode(p); }
int GainPositionOf(const CameraInfo&, int c) { return GainPosition(c); }
// Position 0 is off and the levels start one higher: position 1 sends level 0 and position 256
// sends level 255.
int ExpCompCodeOf(const CameraInfo&, int p) { return p == 0 ? kExpCompOff : p - 1; }
int ExpCompPositionOf(const CameraInfo&, int c) { return c + 1; }
// BRIGHT has the iris's gap: codes 1 to 4 are not used.
int BrightCodeOf(const CameraInfo&, int p) { return p == 0 ? 0 : p + 4; }
// Codes 0 to 4 all land on position 0 and code 5 on position 1, so the top position 17 stands for
// code 21.
int BrightPositionOf(const CameraInfo&, int c) { return c < 5 ? 0 : c - 4; }

wxString GainLimitText(const CameraInfo&, int p) { return GainLimitValues.At(p); }
wxString ShutterText(const CameraInfo&, int p) { return ShutterSpeedsA.At(p); }
wxString IrisText(const CameraInfo&, int p) { return IrisValues.At(p); }
wxString GainText(const CameraInfo&, int p) { return GainValues.At(p); }

// Serves several pages, with the differences held in the options. Ids and options are stored as
// copies, so the caller's own may go out of scope once the table is built.
class ExposureHooks : public RowHooks
{
public:
    ExposureHooks(int section, const ExposureIds& ids, const ExposureOptions& options)
        : m_section(section)
        , m_ids(ids)
        , m_options(options)
    {
    }

    // Handles only exposure compensation and returns false for other rows. The camera has separate
    // commands for off, on and level, while the slider holds all of it in one position, so one
    // change can take two commands.
    bool SendChange(SettingsEngine& engine, const SettingRow& row, int code, bool* ok) override
    {
        if (row.id != m_ids.expComp)
            return false;
        // Switching off is a single command without a level; the record takes -1 only if the reply
        // is above zero.
        if (code == kExpCompOff)
        {
            *ok = engine.Send(VISCA_EXP_COMP_OFF) > 0;
            Store(engine, row, code, *ok);
            return true;
        }
        // The level counts only once the level command itself was taken.
        if (NeedsSwitchingOn(*engine.Record()))
            engine.Send(VISCA_EXP_COMP_ON);
        *ok = engine.Send(row.CommandFor(code)) > 0;
        Store(engine, row, code, *ok);
        return true;
    }

    // The AE MODE branches come before the check of ok, so they also run after a refused mode
    // change. For the other rows a refusal ends here, since nothing on the camera has moved.
    void AfterChange(SettingsEngine& engine, const SettingRow& row, bool ok) override
    {
        // Without a re-read, the enabling is worked out from the mode already in the record.
        if (row.id == m_ids.aeMode && !m_options.aeModeRereads)
        {
            EnableByMode(engine);
            return;
        }
        if (row.id == m_ids.aeMode)
        {
            // The camera settles the other exposure values for the new mode.
            if (m_options.aeWaitBeforeReread)
                engine.Services().Sleep(kAeRereadWaitMs);
            engine.ReadBasicBlock();
            if (!m_options.aeWaitBeforeReread)
                engine.Services().Sleep(kAeRereadWaitMs);
            return;
        }
        if (!ok)
            return;
        // Pages that do not re-read the block ask only for the values tied to the changed one,
        // without any wait.
        if (!m_options.rereadsBlock)
        {
            ReadBack(engine, row.id);
            return;
        }
        // A gain change asks for BRIGHT alone and not for the block. If the inquiry fails, the
        // record keeps its previous value.
        if (row.id == m_ids.gain)
        {
            if (m_options.gainBrightWaitMs > 0)
                engine.Services().Sleep(m_options.gainBrightWaitMs);
            int bright = 0;
            if (engine.Inquire(VISCA_INQ_BRIGHT, ReplyDecode::NibblesAt4And5, &bright))
                engine.Record()->m_bright = bright;
            return;
        }
        // The remaining sliders share one path: 50 ms for the camera to settle, then the whole
        // block.
        if (row.id == m_ids.gainLimit || row.id == m_ids.expComp || row.id == m_ids.shutter ||
            row.id == m_ids.iris || row.id == m_ids.bright)
        {
            engine.Services().Sleep(kRereadWaitMs);
            engine.ReadBasicBlock();
        }
    }

    // Returns true even when the inquiry fails: the click has been dealt with, and the record and
    // the display stay as they were.
    bool OnLabel(SettingsEngine& engine, const SettingRow& row) override
    {
        if (row.id != m_ids.expComp)
            return false;
        int level = 0;
        if (!engine.Inquire(VISCA_INQ_EXP_COMP, ReplyDecode::NibblesAt4And5, &level))
            return true;
        // The level is stored before the mode is asked, so that the mode has the last word on
        // whether compensation is off.
        engine.Record()->m_expComp = level;
        // The level answers also while compensation is off.
        InquireExpCompMode(engine.Sender(), engine.Camera());
        engine.RefreshSection(m_section);
        return true;
    }

    // Repeats the off, on and level logic of SendChange with the revert gap before each command.
    // Unlike there, a refused ON ends the attempt and no level is sent. The record is not written
    // here.
    bool RevertRow(SettingsEngine& engine, const SettingRow& row, int saved, bool* ok) override
    {
        if (row.id != m_ids.expComp)
            return false;
        engine.WaitRevertGap();
        if (saved == kExpCompOff)
        {
            *ok = engine.Send(VISCA_EXP_COMP_OFF) > 0;
            return true;
        }
        // Looks at the record as it stands now and not at the saved value: what matters is whether
        // compensation is off at this moment.
        if (NeedsSwitchingOn(*engine.Record()))
        {
            if (engine.Send(VISCA_EXP_COMP_ON) <= 0)
            {
                *ok = false;
                return true;
            }
            engine.WaitRevertGap();
        }
        *ok = engine.Send(row.CommandFor(saved)) > 0;
        return true;
    }

    // Keeps the enabling in step when the section is redrawn, on pages that ask for it.
    void AfterRefresh(SettingsEngine& engine, int section) override
    {
        if (section == m_section && m_options.enablesOnRefresh)
            EnableByMode(engine);
    }

private:
    // Each mode frees only the sliders set by hand in it. All four flags start false, so FULL AUTO
    // disables every one of them, while GAIN LIMIT and EXP. COMP. are not touched in any mode.
    void EnableByMode(SettingsEngine& engine) const
    {
        bool shutter = false, iris = false, gain = false, bright = false;
        switch (engine.Record()->m_aeMode)
        {
        case kAeFullAuto:
            break;
        case kAeManual:
            shutter = iris = gain = true;
            // Whether BRIGHT can be moved in MANUAL differs between pages, hence the option.
            bright = m_options.manualEnablesBright;
            break;
        case kAeShutterPriority:
            shutter = true;
            break;
        case kAeIrisPriority:
            iris = true;
            break;
        case kAeBright:
            bright = true;
            break;
        default:
            return; // an unknown mode leaves the enabling as it was
        }
        EnableSlider(engine, m_ids.shutter, shutter);
        EnableSlider(engine, m_ids.iris, iris);
        EnableSlider(engine, m_ids.gain, gain);
        EnableSlider(engine, m_ids.bright, bright);
    }

    // The values the camera moves with the stored one, in the order it settles them.
    void ReadBack(SettingsEngine& engine, int id) const
    {
        static constexpr ViscaCommandId kBright = VISCA_INQ_BRIGHT, kGain = VISCA_INQ_GAIN,
                                        kIris = VISCA_INQ_IRIS, kShutter = VISCA_INQ_SHUTTER;
        // The changed value is not in its own list, since it was just sent: SHUTTER asks for
        // bright, iris and gain. An id without a list leaves this empty and nothing is sent.
        std::vector<ViscaCommandId> reads;
        if (id == m_ids.gainLimit)
            reads = {kBright, kGain};
        else if (id == m_ids.expComp)
            reads = {kBright, kGain, kIris, kGain};
        else if (id == m_ids.shutter)
            reads = {kBright, kIris, kGain};
        else if (id == m_ids.iris)
            reads = {kBright, kShutter, kGain};
        else if (id == m_ids.gain)
            reads = {kBright};
        else if (id == m_ids.bright)
            reads = {kGain, kIris};
        // A failed inquiry is skipped and the next still runs, so one missing reply leaves only
        // that value old.
        for (ViscaCommandId inquiry : reads)
        {
            int value = 0;
            if (!engine.Inquire(inquiry, ReplyDecode::NibblesAt4And5, &value))
                continue;
            CameraInfo& record = *engine.Record();
            // The last branch takes whatever is left to be the shutter, so a further inquiry in
            // the lists would need a branch of its own.
            if (inquiry == kBright)
                record.m_bright = value;
            else if (inquiry == kGain)
                record.m_gain = value;
            else if (inquiry == kIris)
                record.m_iris = value;
            else
                record.m_shutter = value;
        }
    }

    // When the block does not carry the flag, the record may hold a level although compensation is
    // off. ON is then sent every time; otherwise only if the record says -1.
    bool NeedsSwitchingOn(const CameraInfo& record) const
    {
        return record.m_expComp == kExpCompOff || !m_options.blockCarriesExpCompFlag;
    }

    // A refused change leaves the record at the last value the camera accepted.
    static void Store(SettingsEngine& engine, const SettingRow& row, int code, bool ok)
    {
        if (ok)
            row.field.Set(*engine.Record(), code);
    }

    // The slider and the control at the next id are switched together.
    static void EnableSlider(SettingsEngine& engine, int id, bool on)
    {
        engine.View().Enable(engine.Id(id), on);
        engine.View().Enable(engine.Id(id + 1), on);
    }

    int m_section;
    ExposureIds m_ids;
    ExposureOptions m_options;
};

// Common form of SHUTTER, IRIS, GAIN and BRIGHT, whose value travels as two nibbles: 21, or 0x15,
// is split into 1 and 5. The row is returned by value so that the caller can chain its own mapping
// and text.
SettingRow Direct(const char* name, int id, int section, int CameraInfo::*field, int maximum,
                  ViscaCommandId command, ViscaCommandId inquiry, bool reverted)
{
    SettingRow row = SettingRow::Slider(name, id, section, field, maximum)
                         .Sends(command, ParamForm::NibblesInP1P2)
                         .Reads(inquiry, ReplyDecode::NibblesAt4And5);
    if (!reverted)
        row.NotReverted();
    return row;
}
} // namespace

// Steps of 0.2 dB from -25.6: position 1 reads -25.6dB, position 129 reads 0.0dB and position 256
// reads 25.4dB.
wxString ExpCompText(const CameraInfo&, int position)
{
    if (position == 0)
        return "OFF";
    // Shown in single precision, as the camera's documentation prints it.
    const float db = static_cast<float>((position - 1) * 0.2 - 25.6);
    return wxString::Format("%.1fdB", db);
}

// Appends the rows in screen order and then the hook, so a caller must not add an exposure hook of
// its own. The ids must be those of the page's controls, as the hook finds its rows by them.
void AddExposureRows(PageTable& table, int section, const ExposureIds& ids, const ExposureOptions& options)
{
    const bool r = options.revertsDirectValues;
    // The list order is the order on screen and not that of the codes. The codes are the mode
    // bytes of the reply, and EnableByMode switches on the same constants.
    table.rows.push_back(SettingRow::Combo("AE MODE", ids.aeMode, section, &CameraInfo::m_aeMode,
                                           {{"FULL AUTO", kAeFullAuto, VISCA_EXP_AUTO},
                                            {"BRIGHT", kAeBright, VISCA_EXP_BRIGHT},
                                            {"SHUTTER PRI", kAeShutterPriority, VISCA_EXP_SHUTTER},
                                            {"IRIS PRI", kAeIrisPriority, VISCA_EXP_IRIS},
                                            {"MANUAL", kAeManual, VISCA_EXP_MANUAL}})
                             .Reads(VISCA_INQ_AE_MODE, ReplyDecode::Byte2));
    table.rows.push_back(SettingRow::Slider("GAIN LIMIT", ids.gainLimit, section, &CameraInfo::m_gainLimit, 11)
                             .Sends(VISCA_GAIN_LIMIT, ParamForm::CodeInP1)
                             .Maps(GainLimitCodeOf, GainLimitPositionOf)
                             .Shows(GainLimitText)
                             .Reads(VISCA_INQ_GAIN_LIMIT, ReplyDecode::Byte2));
    // The maximum of 256 gives 257 positions: one for off and 256 levels.
    table.rows.push_back(SettingRow::Slider("EXP. COMP.", ids.expComp, section, &CameraInfo::m_expComp, 256)
                             .Sends(VISCA_EXP_COMP_DRT, ParamForm::NibblesInP1P2)
                             .Maps(ExpCompCodeOf, ExpCompPositionOf)
                             .Shows(ExpCompText)
                             .Reads(VISCA_INQ_EXP_COMP, ReplyDecode::NibblesAt4And5));
    // Has no Maps, so positions 0 to 21 are sent as they are; IRIS, GAIN and BRIGHT convert theirs
    // first.
    table.rows.push_back(Direct("SHUTTER", ids.shutter, section, &CameraInfo::m_shutter, 21,
                                VISCA_SHUTTER_DRT, VISCA_INQ_SHUTTER, r)
                             .Shows(ShutterText));
    table.rows.push_back(Direct("IRIS", ids.iris, section, &CameraInfo::m_iris, 13, VISCA_IRIS_DIRECT,
                                VISCA_INQ_IRIS, r)
                             .Maps(IrisCodeOf, IrisPositionOf)
                             .Shows(IrisText));
    table.rows.push_back(Direct("GAIN", ids.gain, section, &CameraInfo::m_gain, 14, VISCA_EXP_GAIN_DRT,
                                VISCA_INQ_GAIN, r)
                             .Maps(GainCodeOf, GainPositionOf)
                             .Shows(GainText));
    table.rows.push_back(Direct("BRIGHT", ids.bright, section, &CameraInfo::m_bright, 17,
                                VISCA_EXP_BRGT_DRT, VISCA_INQ_BRIGHT, r)
                             .Maps(BrightCodeOf, BrightPositionOf));
    table.hooks.push_back(std::make_unique<ExposureHooks>(section, ids, options));
}
