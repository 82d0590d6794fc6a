/*
 * Builds the BASIC page's table in memory; no command goes to the camera from here. Plain rows are
 * described in place through chained calls, while white balance and exposure rows come from shared
 * helpers that append to the same table. Rows that need more than the table can express are
 * matched by hooks, tied to them only by control id, so an id given to a row and to its hook must
 * stay the same. The exposure helper adds its own hook, whereas the other hooks are pushed at the
 * end, where the jog hook must be built before the speed hook it refers to is moved away.
 */
#include "Settings/BasicPage.h"

#include "Settings/ExposureRows.h"
#include "Settings/JogRows.h"
#include "Settings/LocalSpeedRows.h"
#include "Settings/ReplyLengthCheck.h"
#include "Settings/TallyCapability.h"
#include "Settings/WhiteBalanceRows.h"

using namespace basic;

namespace
{
constexpr int kImageFlipReplyLength = 4;

// Position 0 reads "OFF"; positions above it show their own number, so 3 reads "3".
wxString OffOrNumber(const CameraInfo&, int position)
{
    return position == 0 ? wxString("OFF") : wxString::Format("%d", position);
}

// The stored codes are 1 and 0, unlike DIRECTION's 2 and 3. That is why the rows built with this
// list decode with Byte2Is2 and DIRECTION with Byte2.
std::vector<Choice> OnOff(ViscaCommandId on, ViscaCommandId off)
{
    return {{"ON", 1, on}, {"OFF", 0, off}};
}
} // namespace

PageTable MakeBasicPage()
{
    PageTable page;
    page.sectionCount = SECTION_COUNT;
    page.revertGapMs = REVERT_GAP_MS;
    // Written by hand, each number being a row's control id less one, such as 9104 for IMAGE FLIP
    // at 9105. Renumbering a control means changing its entry here too.
    page.resetLabelIds = {9104, 9108, 9112, 9114, 9117, 9121, 9124, 9126, 9130, 9132, 9137,
                          9145, 9147, 9150, 9153, 9156, 9159, 9162, 9165, 9168, 9171, 9173};
    // Refers to the vector itself and not to an element, so it stays valid while the helpers below
    // append to page.rows.
    std::vector<SettingRow>& rows = page.rows;

    rows.push_back(SettingRow::Switch("IMAGE FLIP", ID_IMAGE_FLIP, MOTION, &CameraInfo::m_imageFlip,
                                      OnOff(VISCA_PIC_FLIP_ON, VISCA_PIC_FLIP_OFF))
                       .Reads(VISCA_INQ_PICTURE_FLIP, ReplyDecode::Byte2Is2));
    // The row has no Sends or Reads: its value is kept in the record, and its id goes to
    // LocalSpeedRows below, as do those of FOCUS SPEED and ZOOM SPEED.
    rows.push_back(SettingRow::Slider("PT SPEED", ID_PT_SPEED, MOTION, &CameraInfo::m_ptSpeed, 18)
                       .NotReverted()
                       .LabelInert());
    rows.push_back(SettingRow::Switch("DIRECTION", ID_DIRECTION, MOTION, &CameraInfo::m_ptDirection,
                                      {{"NORMAL", 2, VISCA_PT_DIRECTION_NORMAL},
                                       {"INVERSE", 3, VISCA_PT_DIRECTION_INVERSE, 0, true}})
                       .Reads(VISCA_INQ_PT_DIRECTION, ReplyDecode::Byte2));

    rows.push_back(SettingRow::Combo("FOCUS MODE", ID_FOCUS_MODE, FOCUS, &CameraInfo::m_focusMode,
                                     {{"AUTO", 2, VISCA_FOCUS_AUTO},
                                      {"MANUAL", 3, VISCA_FOCUS_MANU},
                                      {"SEMIAUTO", 34, VISCA_FOCUS_A_M}})
                       .Reads(VISCA_INQ_FOCUS_MODE, ReplyDecode::Byte2));
    // Its label takes clicks but has nothing to read.
    rows.push_back(SettingRow::Slider("FOCUS SPEED", ID_FOCUS_SPEED, FOCUS, &CameraInfo::m_focusSpeed, 7)
                       .NotReverted());
    rows.push_back(SettingRow::Jog("FOCUS JOG", ID_FOCUS_JOG, FOCUS));

    rows.push_back(SettingRow::Slider("ZOOM SPEED", ID_ZOOM_SPEED, ZOOM, &CameraInfo::m_zoomSpeed, 7)
                       .NotReverted()
                       .LabelInert());
    rows.push_back(SettingRow::Jog("ZOOM JOG", ID_ZOOM_JOG, ZOOM));
    rows.push_back(SettingRow::Switch("D-ZOOM", ID_D_ZOOM, ZOOM, &CameraInfo::m_digitalZoom,
                                      OnOff(VISCA_D_ZOOM_ON, VISCA_D_ZOOM_OFF))
                       .Reads(VISCA_INQ_DZOOM, ReplyDecode::Byte2Is2));

    AddWhiteBalanceRows(page, WhiteBalanceIds{WHITE_BALANCE, ID_WB_MODE, ID_R_GAIN, ID_B_GAIN});

    // With these options an AE MODE change waits 100 ms and then re-reads the block, and a GAIN
    // change waits 50 ms before BRIGHT is asked. The ON command for exposure compensation goes out
    // only if the record says it is off, and REVERT skips SHUTTER, IRIS, GAIN and BRIGHT. Options
    // not set here keep their defaults.
    ExposureOptions exposure;
    exposure.aeWaitBeforeReread = true;
    exposure.gainBrightWaitMs = 50;
    exposure.blockCarriesExpCompFlag = true;
    exposure.revertsDirectValues = false;
    AddExposureRows(page, EXPOSURE,
                    {ID_AE_MODE, ID_GAIN_LIMIT, ID_EXP_COMP, ID_SHUTTER, ID_IRIS, ID_GAIN, ID_BRIGHT},
                    exposure);

    rows.push_back(SettingRow::Slider("NR", ID_NR, IMAGE, &CameraInfo::m_nr, 5)
                       .Sends(VISCA_NR, ParamForm::CodeInP1)
                       .Shows(OffOrNumber)
                       .Reads(VISCA_INQ_NR, ReplyDecode::Byte2));
    rows.push_back(SettingRow::Slider("APERTURE", ID_APERTURE, IMAGE, &CameraInfo::m_aperture, 15)
                       .Sends(VISCA_APERTURE_DRT, ParamForm::CodeInP2)
                       .Reads(VISCA_INQ_APERTURE, ReplyDecode::NibblesAt4And5));

    rows.push_back(SettingRow::Combo("TALLY", ID_TALLY, MISCELLANEOUS, &CameraInfo::m_tally,
                                     {{"ENABLE", 5, VISCA_TALLY_ALWS},
                                      {"ALWAYS ON", 15, VISCA_TALLY_ON},
                                      {"ALWAYS OFF", 0, VISCA_TALLY_OFF}})
                       .Unknown(UnknownCode::KeepsText)
                       .Reads(VISCA_INQ_TALLY, ReplyDecode::Byte2));
    rows.push_back(SettingRow::Combo("DISPLAY ALL", ID_DISPLAY, MISCELLANEOUS, &CameraInfo::m_display,
                                     {{"AUTO", 0, VISCA_DISPLAY_ON_OFF},
                                      {"ON", 2, VISCA_DISPLAY_ON},
                                      {"OFF", 3, VISCA_DISPLAY_OFF}})
                       .Reads(VISCA_INQ_DISPLAY, ReplyDecode::Byte2));

    // JogRows takes a reference to this object, so it must be built while the pointer still owns
    // it. The later move hands over the pointer but leaves the object at its address, which keeps
    // that reference good.
    auto speeds = std::make_unique<LocalSpeedRows>(LocalSpeedIds{ID_PT_SPEED, ID_FOCUS_SPEED, ID_ZOOM_SPEED});
    page.hooks.push_back(std::make_unique<JogRows>(
        JogIds{ID_FOCUS_JOG, ID_FOCUS_FAR, ID_FOCUS_NEAR, ID_FOCUS_SPEED, ID_ZOOM_JOG, FOCUS}, *speeds));
    page.hooks.push_back(std::move(speeds));
    // These ids must equal the ones passed to AddWhiteBalanceRows above, or the hook would watch
    // other controls than the rows show.
    page.hooks.push_back(std::make_unique<WhiteBalanceRows>(
        WhiteBalanceIds{WHITE_BALANCE, ID_WB_MODE, ID_R_GAIN, ID_B_GAIN}));
    page.hooks.push_back(std::make_unique<ReplyLengthCheck>(ID_IMAGE_FLIP, kImageFlipReplyLength));
    page.hooks.push_back(std::make_unique<TallyCapability>(ID_TALLY));
    return page;
}
