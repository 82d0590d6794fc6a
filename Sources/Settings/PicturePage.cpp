/*
 * Builds the PICTURE page as a table of rows plus hooks for the rows that the table cannot
 * describe. MakePicturePage lists each row with its record field, commands, inquiry and reply
 * decoding. PictureHooks steps in where a reply needs more than one value, where a click may be
 * refused or where the shown text does not follow from the code. PictureWhiteBalance adjusts the
 * shared white-balance rules when the options ask for it. Reads and refusals end in a section
 * refresh, so the controls are redrawn from the record.
 */
#include "Settings/PicturePage.h"

#include "Camera/ViscaReplyForm.h"
#include "Settings/ExposureRows.h"
#include "Settings/LabelTable.h"
#include "Settings/SettingsEngine.h"
#include "Settings/WhiteBalanceRows.h"

using namespace picture;

namespace
{
// The last positions of the two near-limit scales, seven texts for ZQK cameras and fifteen for
// others; they must change along with the text tables and the ZQK code list.
constexpr int kZqkNearLimitMax = 6;
constexpr int kNearLimitMax = 14;
constexpr int kNearLimitReplyLength = 7;
constexpr unsigned char kDefogOff = 0x03;

// These three fit the row's mapping and text slots, which pass the record along because the scale
// depends on the camera's series.
int NearLimitCodeOf(const CameraInfo& record, int position) { return NearLimitCode(record, position); }
int NearLimitPositionOf(const CameraInfo& record, int code) { return NearLimitPosition(record, code); }
wxString NearLimitText(const CameraInfo& record, int position) { return NearLimitTexts(record).At(position); }

wxString OffOrNumber(const CameraInfo&, int position)
{
    return position == 0 ? wxString("OFF") : wxString::Format("%d", position);
}

// Folds two record fields into the single code the combo works with. The flag wins, so whatever
// m_dayNight holds is ignored while automatic switching is on.
int DayNightOf(const CameraInfo& record)
{
    return record.m_dayNightAuto ? DAY_NIGHT_AUTO : record.m_dayNight;
}

// AUTO sets the automatic flag (the code reads 0 then); DAY and NIGHT clear it.
void SetDayNight(CameraInfo& record, int code)
{
    record.m_dayNightAuto = code == DAY_NIGHT_AUTO;
    record.m_dayNight = record.m_dayNightAuto ? 0 : code;
}

// The codes 1 and 0 match a bool field in the record, which is why Switch below can use this pair
// for every such row.
std::vector<Choice> OnOff(ViscaCommandId on, ViscaCommandId off)
{
    return {{"ON", 1, on}, {"OFF", 0, off}};
}

// For plain on/off rows whose inquiry is decoded by Byte2Is2. WDR and GAMMA MODE have other
// choices and decoding, so they call SettingRow::Switch directly.
SettingRow Switch(const char* name, int rowId, int section, bool CameraInfo::*field, ViscaCommandId on,
                  ViscaCommandId off, ViscaCommandId inquiry)
{
    return SettingRow::Switch(name, rowId, section, field, OnOff(on, off)).Reads(inquiry, ReplyDecode::Byte2Is2);
}

// Each override returns true once it has dealt with the event, even if the camera did not answer,
// and false for rows it does not know.
class PictureHooks : public RowHooks
{
public:
    explicit PictureHooks(bool blcNeedsFullAuto)
        : m_blcNeedsFullAuto(blcNeedsFullAuto)
    {
    }

    bool OnSlider(SettingsEngine& engine, int id, int position, const wxString&) override
    {
        // Without this the row would have no way to act, as it is built with neither a command nor
        // an inquiry.
        if (id != ID_ZOOM_SPEED)
            return false;
        // The program's own zoom speed: every position passed is kept, nothing sent.
        engine.Record()->m_zoomSpeed = position;
        engine.View().SetValueText(engine.Id(id + 1), wxString::Format("%d", position));
        return true;
    }

    bool OnButton(SettingsEngine& engine, int id) override
    {
        // Refuses both BLC buttons when the option is set and the record's AE mode is anything but
        // 0. In mode 3, say, the click is logged and nothing is sent; in mode 0 it is left to the
        // normal handling.
        if (!m_blcNeedsFullAuto || (id != ID_BLC + 1 && id != ID_BLC + 2) || engine.Record()->m_aeMode == 0)
            return false;
        engine.Services().Log(BLC_REFUSED);
        // The clicked button must not stay pressed over a state the camera does not have.
        engine.RefreshSection(PICTURE);
        return true;
    }

    bool OnLabel(SettingsEngine& engine, const SettingRow& row) override
    {
        // These rows need their own reading: NEAR LIMIT checks the reply's form, DAY/NIGHT takes
        // two inquiries and DEFOG combines two bytes of one reply.
        switch (row.id)
        {
        case ID_NEAR_LIMIT:
            ReadNearLimit(engine, row);
            return true;
        case ID_DAY_NIGHT:
            ReadDayNight(engine);
            return true;
        case ID_DEFOG:
            ReadDefog(engine, row);
            return true;
        default:
            return false;
        }
    }

    bool RevertRow(SettingsEngine& engine, const SettingRow& row, int saved, bool* ok) override
    {
        // The combo lists only codes 3, 2 and 0, so a saved code of 1 would match no choice;
        // sending the number itself restores it all the same.
        if (row.id != ID_IMAGE_STABILIZER)
            return false;
        // The command takes the camera's own code, whichever it is.
        *ok = engine.Send(VISCA_IMAGE_STAB, saved) > 0;
        // True means the row was handled; whether the send worked is reported through ok.
        return true;
    }

    bool ShowRow(SettingsEngine& engine, const SettingRow& row) override
    {
        // Depends on the row's choices standing in the order OFF, NEG.ART, B/W, since the halved
        // code is used as their index.
        if (row.id == ID_PICTURE_EFFECT)
        {
            // The effects take every other code: 0 and 1 read OFF, 2 and 3 NEG.ART, 4 and 5 B/W.
            const int entry = engine.Record()->m_pictureEffect / 2;
            // Code 5 gives entry 2, B/W. Code 6 gives entry 3, past the three choices, and the
            // combo is emptied.
            const bool known = entry >= 0 && entry < static_cast<int>(row.choices.size());
            engine.View().SetComboText(engine.Id(row.id),
                                       known ? row.choices[static_cast<size_t>(entry)].text : wxString());
            return true;
        }
        if (row.id != ID_NEAR_LIMIT)
            return false;
        // The maximum has to be set before the value. After a ZQK camera the slider would still
        // end at 6, and a position such as 10 would be out of its range.
        engine.View().SetSliderMaximum(engine.Id(row.id),
                                       IsZqkSeries(*engine.Record()) ? kZqkNearLimitMax : kNearLimitMax);
        engine.ShowRowValue(row);
        return true;
    }

private:
    bool m_blcNeedsFullAuto;

    static void ReadNearLimit(SettingsEngine& engine, const SettingRow& row)
    {
        // The result is also the handle for fetching the reply, and below 1 there is none to
        // fetch.
        const int result = engine.Send(row.inquiry);
        if (result < 1)
            return;
        int length = 0;
        const unsigned char* payload = engine.Reply(result, &length);
        // Anything but a value reply leaves the record as it was.
        if (payload == nullptr || length != kNearLimitReplyLength || OpensWithSyntaxError(payload))
            return;
        // Stored as the camera's code, not as a position. On a ZQK camera code 12 is later mapped
        // to position 5, which reads 1m.
        engine.Record()->m_nearLimit = payload[2];
        engine.RefreshSection(row.section);
    }

    static void ReadDayNight(SettingsEngine& engine)
    {
        int value = 0;
        // The two inquiries stand alone: if one fails, its field keeps the old value and the other
        // is still updated.
        if (engine.Inquire(VISCA_INQ_ICR, ReplyDecode::Byte2, &value))
            engine.Record()->m_dayNight = value;
        // When this reads on, DayNightOf reports AUTO whatever the first inquiry stored.
        if (engine.Inquire(VISCA_INQ_AUTO_ICR, ReplyDecode::Byte2Is2, &value))
            engine.Record()->m_dayNightAuto = value != 0;
        engine.RefreshSection(PICTURE);
    }

    static void ReadDefog(SettingsEngine& engine, const SettingRow& row)
    {
        const int result = engine.Send(row.inquiry);
        if (result < 1)
            return;
        int length = 0;
        const unsigned char* payload = engine.Reply(result, &length);
        // Byte 3 is read below, so a reply of fewer than four bytes is dropped and the record
        // stays as it was.
        if (payload == nullptr || length < 4)
            return;
        // The level byte still holds the last level while defog is off.
        engine.Record()->m_defog = payload[2] == kDefogOff ? 0 : payload[3];
        engine.RefreshSection(row.section);
    }
};

// BASIC's white-balance rules with PICTURE's differences: no step buttons, a
// mode change re-reads block 0, and the gains always show the record.
class PictureWhiteBalance : public WhiteBalanceRows
{
public:
    using WhiteBalanceRows::WhiteBalanceRows;

    // Switches off the inherited button handling, so no id is claimed here.
    bool OnButton(SettingsEngine&, int) override { return false; }

    void AfterChange(SettingsEngine& engine, const SettingRow& row, bool) override
    {
        // Only the mode triggers the read; after a gain change nothing more is asked of the
        // camera.
        if (row.id == ID_WB_MODE)
            engine.ReadBasicBlock();
    }

    bool ShowRow(SettingsEngine& engine, const SettingRow& row) override
    {
        // The gains skip the base class's rule and are shown straight from the record; the mode
        // row still goes through it.
        if (row.id != ID_R_GAIN && row.id != ID_B_GAIN)
            return WhiteBalanceRows::ShowRow(engine, row);
        engine.ShowRowValue(row);
        return true;
    }
};
} // namespace

ExposureOptions PictureExposure()
{
    // Starts from the struct's defaults, so the fields not set here keep the values meant for a
    // page rather than the advanced-mode editor.
    ExposureOptions exposure;
    // The camera settles the other exposure values before block 0 is read back.
    exposure.aeWaitBeforeReread = true;
    exposure.gainBrightWaitMs = 0;
    // The picture block carries EXP. COMP.'s level but not whether it is on.
    exposure.blockCarriesExpCompFlag = false;
    // REVERT on this page therefore sends SHUTTER, IRIS, GAIN and BRIGHT as well, which the
    // default leaves out.
    exposure.revertsDirectValues = true;
    return exposure;
}

// The order of the calls below is the order on screen and the order in which REVERT sends, so
// moving a row changes both.
PageTable MakePicturePage(const PictureOptions& options)
{
    PageTable page;
    page.sectionCount = SECTION_COUNT;
    // These ids are written out as numbers and not taken from the rows; a label added or
    // renumbered has to be changed here too, or a reset will not paint it white.
    page.resetLabelIds = {10001, 10003, 10009, 10013, 10016, 10018, 10021, 10027, 10029, 10032,
                          10035, 10038, 10041, 10044, 10047, 10051, 10055, 10059, 10063, 10065,
                          10067, 10070, 10074, 10076, 10078, 10082, 10085, 10089, 10092};
    // Refers to the vector itself, so it stays valid while the two Add functions append to the
    // same page.
    std::vector<SettingRow>& rows = page.rows;

    rows.push_back(SettingRow::Combo("FOCUS MODE", ID_FOCUS_MODE, FOCUS, &CameraInfo::m_focusMode,
                                     {{"AUTO", 2, VISCA_FOCUS_AUTO},
                                      {"MANUAL", 3, VISCA_FOCUS_MANU},
                                      {"SEMIAUTO", 34, VISCA_FOCUS_A_M}})
                       .Reads(VISCA_INQ_FOCUS_MODE, ReplyDecode::Byte2));
    // Built with the longer scale; PictureHooks::ShowRow lowers the maximum to 6 for a ZQK camera
    // whenever the row is shown.
    rows.push_back(SettingRow::Slider("NEAR LIMIT", ID_NEAR_LIMIT, FOCUS, &CameraInfo::m_nearLimit, kNearLimitMax)
                       .Sends(VISCA_FOCUS_N_LIMIT, ParamForm::CodeInP1)
                       .Maps(NearLimitCodeOf, NearLimitPositionOf)
                       .Shows(NearLimitText)
                       .Reads(VISCA_INQ_FOCUS_NEAR_LIMIT, ReplyDecode::Byte2));

    rows.push_back(Switch("D-ZOOM", ID_D_ZOOM, ZOOM, &CameraInfo::m_digitalZoom, VISCA_D_ZOOM_ON, VISCA_D_ZOOM_OFF,
                          VISCA_INQ_DZOOM));
    // The speed belongs to the program, so there is nothing for REVERT to send or for a label
    // click to ask.
    rows.push_back(SettingRow::Slider("ZOOM SPEED", ID_ZOOM_SPEED, ZOOM, &CameraInfo::m_zoomSpeed, 7)
                       .NotReverted()
                       .LabelInert());

    // The rows are added whatever the options say; pageWhiteBalance decides only about the extra
    // hook at the end.
    AddWhiteBalanceRows(page, WhiteBalanceIds{WHITE_BALANCE, ID_WB_MODE, ID_R_GAIN, ID_B_GAIN});

    AddExposureRows(page, EXPOSURE,
                    {ID_AE_MODE, ID_GAIN_LIMIT, ID_EXP_COMP, ID_SHUTTER, ID_IRIS, ID_GAIN, ID_BRIGHT},
                    options.exposure);

    rows.push_back(Switch("SLOW SHUTTER", ID_SLOW_SHUTTER, PICTURE, &CameraInfo::m_slowShutter, VISCA_SL_SHUT_ON,
                          VISCA_SL_SHUT_OFF, VISCA_INQ_SLOW_SHUTTER));
    rows.push_back(Switch("BLC", ID_BLC, PICTURE, &CameraInfo::m_blc, VISCA_BLC_ON, VISCA_BLC_OFF, VISCA_INQ_BLC));
    rows.push_back(SettingRow::Switch("WDR", ID_WDR, PICTURE, &CameraInfo::m_wdr,
                                      {{"VE", 1, VISCA_WD_VE_ON}, {"OFF", 0, VISCA_WDR_OFF}})
                       .Reads(VISCA_INQ_WDR, ReplyDecode::Byte2Is6));
    rows.push_back(Switch("HR MODE", ID_HR_MODE, PICTURE, &CameraInfo::m_hrMode, VISCA_HRMODE_ON, VISCA_HRMODE_OFF,
                          VISCA_INQ_HR_MODE));
    // One command serves all three choices, with the code repeated as its parameter. The codes
    // agree with HoldOnOffValues.
    rows.push_back(SettingRow::Combo("IMAGE STABILIZER", ID_IMAGE_STABILIZER, PICTURE, &CameraInfo::m_imageStabilizer,
                                     {{"OFF", 3, VISCA_IMAGE_STAB, 3},
                                      {"ON", 2, VISCA_IMAGE_STAB, 2},
                                      {"HOLD", 0, VISCA_IMAGE_STAB, 0}})
                       .Reads(VISCA_INQ_IMAGE_STAB, ReplyDecode::Byte2));
    // The field is a pair of functions because AUTO lives in a separate flag. The inquiry named
    // here covers only the day or night code; a label click goes through ReadDayNight, which asks
    // for the flag too.
    rows.push_back(SettingRow::Combo("DAY/NIGHT", ID_DAY_NIGHT, PICTURE, RecordField(DayNightOf, SetDayNight),
                                     {{"DAY", 3, VISCA_ICR_OFF},
                                      {"NIGHT", 2, VISCA_ICR_ON},
                                      {"AUTO", DAY_NIGHT_AUTO, VISCA_AUTO_ICR_ON}})
                       .Unknown(UnknownCode::KeepsText)
                       .Reads(VISCA_INQ_ICR, ReplyDecode::Byte2));
    // Values up to 28 do not fit in one nibble, whose limit is 15, so they are split over two
    // parameters: 28 is 0x1C, nibbles 1 and 12.
    rows.push_back(SettingRow::Slider("THRESHOLD", ID_THRESHOLD, PICTURE, &CameraInfo::m_icrThreshold, 28)
                       .Sends(VISCA_AUTOICR_TRSH, ParamForm::NibblesInP1P2)
                       .Reads(VISCA_INQ_AUTO_ICR_THRESHOLD, ReplyDecode::NibblesAt4And5));

    rows.push_back(Switch("IMAGE FLIP", ID_IMAGE_FLIP, IMAGE, &CameraInfo::m_imageFlip, VISCA_PIC_FLIP_ON,
                          VISCA_PIC_FLIP_OFF, VISCA_INQ_PICTURE_FLIP));
    // OFF has its own command, while the three levels share the ON command and differ in its
    // parameter.
    rows.push_back(SettingRow::Combo("DEFOG", ID_DEFOG, IMAGE, &CameraInfo::m_defog,
                                     {{"OFF", 0, VISCA_DEFOG_OFF},
                                      {"LOW", 1, VISCA_DEFOG_ON, 1},
                                      {"MID", 2, VISCA_DEFOG_ON, 2},
                                      {"HIGH", 3, VISCA_DEFOG_ON, 3}})
                       .Reads(VISCA_INQ_DEFOG, ReplyDecode::Byte3));
    // PictureHooks::ShowRow finds the text by halving the code, so a new effect has to be placed
    // at the index equal to half its code.
    rows.push_back(SettingRow::Combo("PICTURE EFFECT", ID_PICTURE_EFFECT, IMAGE, &CameraInfo::m_pictureEffect,
                                     {{"OFF", 0, VISCA_PIC_EFT_OFF},
                                      {"NEG.ART", 2, VISCA_PIC_EFT_NEG_ART},
                                      {"B/W", 4, VISCA_PIC_EFT_B_W}})
                       .Reads(VISCA_INQ_PICTURE_EFFECT, ReplyDecode::Byte2));
    rows.push_back(Switch("HIGH SENSITIVITY", ID_HIGH_SENSITIVITY, IMAGE, &CameraInfo::m_highSensitivity,
                          VISCA_HI_SENS_ON, VISCA_HI_SENS_OFF, VISCA_INQ_HIGH_SENS));
    rows.push_back(SettingRow::Slider("NR", ID_NR, IMAGE, &CameraInfo::m_nr, 5)
                       .Sends(VISCA_NR, ParamForm::CodeInP1)
                       .Shows(OffOrNumber)
                       .Reads(VISCA_INQ_NR, ReplyDecode::Byte2));
    rows.push_back(SettingRow::Switch("GAMMA MODE", ID_GAMMA_MODE, IMAGE, &CameraInfo::m_gammaMode,
                                      {{"STANDARD", 0, VISCA_GAMMA_MD, 0}, {"STRAIGHT", 1, VISCA_GAMMA_MD, 1}})
                       .Reads(VISCA_INQ_GAMMA_MODE, ReplyDecode::Byte2));
    // The range ends at 15, so a single parameter carries the whole value, unlike THRESHOLD.
    rows.push_back(SettingRow::Slider("APERTURE", ID_APERTURE, IMAGE, &CameraInfo::m_aperture, 15)
                       .Sends(VISCA_APERTURE_DRT, ParamForm::CodeInP2)
                       .Reads(VISCA_INQ_APERTURE, ReplyDecode::NibblesAt4And5));
    rows.push_back(Switch("FREEZE IN PRESET", ID_FREEZE_IN_PRESET, IMAGE, &CameraInfo::m_freezeInPreset,
                          VISCA_FREEZE_ON, VISCA_FREEZE_OFF, VISCA_INQ_FREEZE));

    // Appended after the hooks that AddExposureRows has already put on the page.
    page.hooks.push_back(std::make_unique<PictureHooks>(options.blcNeedsFullAuto));
    if (options.pageWhiteBalance)
        page.hooks.push_back(std::make_unique<PictureWhiteBalance>(
            WhiteBalanceIds{WHITE_BALANCE, ID_WB_MODE, ID_R_GAIN, ID_B_GAIN}));
    // The table owns its hooks through unique pointers, so it can be moved to the caller but not
    // copied.
    return page;
}
