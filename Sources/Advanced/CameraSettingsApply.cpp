#include "Advanced/CameraSettingsApply.h"

#include <functional>

#include "Advanced/ApplyPacing.h"
#include "Advanced/SettingValues.h"
#include "Camera/CameraSender.h"
#include "Camera/OperationCamera.h"
#include "Camera/CameraInfo.h"

namespace
{
using IntField = int CameraInfo::*;
using BoolField = bool CameraInfo::*;

// The pan and tilt speed of the final move; never anyone's record.
constexpr unsigned char kPanTiltSpeed = 23;
// Unanswered commands in a row after which a camera is taken for gone.
constexpr int kUnansweredLimit = 2;
constexpr int kExpCompOff = -1;

struct Parameters
{
    unsigned char p[18] = {};
};

Parameters FirstByte(int value)
{
    Parameters params;
    params.p[0] = static_cast<unsigned char>(value & 0xFF);
    return params;
}

Parameters TwoNibbles(int value)
{
    Parameters params;
    params.p[0] = static_cast<unsigned char>((value >> 4) & 0x0F);
    params.p[1] = static_cast<unsigned char>(value & 0x0F);
    return params;
}

// The four bytes of a position, highest first, from P(first + 1) on.
void PutPosition(Parameters& params, int first, int value)
{
    for (int i = 0; i < 4; ++i)
        params.p[first + i] = static_cast<unsigned char>((static_cast<unsigned>(value) >> (24 - 8 * i)) & 0xFF);
}

// A code of a mode setting, the command that sets it and the code the
// camera then reports.
struct Choice
{
    int code;
    ViscaCommandId id;
    int stored;
    unsigned char p1;
};

const Choice kFocusModes[] = {
    {2, VISCA_FOCUS_AUTO, 2, 0},
    {3, VISCA_FOCUS_MANU, 3, 0},
    {34, VISCA_FOCUS_A_M, 34, 0},
};

const Choice kWhiteBalanceModes[] = {
    {0, VISCA_WB_AUTO, 0, 0},        {1, VISCA_WB_INDOOR, 1, 0},   {2, VISCA_WB_OUTDOOR, 2, 0},
    {3, VISCA_WB_ONE_PUSH, 3, 0},    {4, VISCA_WB_ATW, 4, 0},      {5, VISCA_WB_MANUAL, 5, 0},
    {6, VISCA_WB_OUT_AUTO, 6, 0},    {7, VISCA_WB_SDM_AUTO, 7, 0}, {8, VISCA_WB_SODIUM, 8, 0},
    {9, VISCA_WB_SDM_O_AUTO, 9, 0},
};

const Choice kExposureModes[] = {
    {0, VISCA_EXP_AUTO, 0, 0},     {3, VISCA_EXP_MANUAL, 3, 0}, {10, VISCA_EXP_SHUTTER, 10, 0},
    {11, VISCA_EXP_IRIS, 11, 0},   {13, VISCA_EXP_BRIGHT, 13, 0},
};

const Choice kDefogLevels[] = {
    {0, VISCA_DEFOG_OFF, 0, 0},
    {1, VISCA_DEFOG_ON, 1, 1},
    {2, VISCA_DEFOG_ON, 2, 2},
    {3, VISCA_DEFOG_ON, 3, 3},
};

// The camera reports B/W as 4; 3 is what older preset files hold for it.
const Choice kPictureEffects[] = {
    {0, VISCA_PIC_EFT_OFF, 0, 0},
    {2, VISCA_PIC_EFT_NEG_ART, 2, 0},
    {3, VISCA_PIC_EFT_B_W, 4, 0},
    {4, VISCA_PIC_EFT_B_W, 4, 0},
};

class SettingsApply
{
public:
    SettingsApply(CameraSender& sender, CameraInfo& live, const CameraInfo& record, ApplyPacing& pacing)
        : m_sender(sender)
        , m_live(live)
        , m_record(record)
        , m_pacing(pacing)
        , m_camera(&live)
    {
    }

    ApplyResult Run()
    {
        if (m_camera.Transport() == nullptr)
            return m_result;
        Pick(&CameraInfo::m_focusMode, kFocusModes);
        Progress(2);
        NearLimit();
        Switch(&CameraInfo::m_digitalZoom, VISCA_D_ZOOM_ON, VISCA_D_ZOOM_OFF);
        Progress(9);
        Pick(&CameraInfo::m_wbMode, kWhiteBalanceModes);
        Nibbles(&CameraInfo::m_redGain, VISCA_WB_RGAIN_DRT);
        Progress(16);
        Nibbles(&CameraInfo::m_blueGain, VISCA_WB_BGAIN_DRT);
        Pick(&CameraInfo::m_aeMode, kExposureModes);
        // Its progress shows only when it sends, before the pause.
        Byte(&CameraInfo::m_gainLimit, VISCA_GAIN_LIMIT, FitsNibble, 23);
        ExposureCompensation();
        Nibbles(&CameraInfo::m_shutter, VISCA_SHUTTER_DRT);
        Progress(30);
        Nibbles(&CameraInfo::m_iris, VISCA_IRIS_DIRECT);
        Nibbles(&CameraInfo::m_gain, VISCA_EXP_GAIN_DRT);
        Progress(37);
        Nibbles(&CameraInfo::m_bright, VISCA_EXP_BRGT_DRT);
        Switch(&CameraInfo::m_slowShutter, VISCA_SL_SHUT_ON, VISCA_SL_SHUT_OFF);
        Progress(44);
        Switch(&CameraInfo::m_blc, VISCA_BLC_ON, VISCA_BLC_OFF);
        Switch(&CameraInfo::m_wdr, VISCA_WD_VE_ON, VISCA_WDR_OFF);
        Progress(51);
        Switch(&CameraInfo::m_hrMode, VISCA_HRMODE_ON, VISCA_HRMODE_OFF);
        Progress(58);
        DayNight();
        Nibbles(&CameraInfo::m_icrThreshold, VISCA_AUTOICR_TRSH);
        Progress(65);
        Switch(&CameraInfo::m_imageFlip, VISCA_PIC_FLIP_ON, VISCA_PIC_FLIP_OFF);
        Pick(&CameraInfo::m_defog, kDefogLevels);
        Progress(72);
        Pick(&CameraInfo::m_pictureEffect, kPictureEffects);
        Switch(&CameraInfo::m_highSensitivity, VISCA_HI_SENS_ON, VISCA_HI_SENS_OFF);
        Progress(79);
        Byte(&CameraInfo::m_nr, VISCA_NR, FitsNibble);
        Byte(&CameraInfo::m_gammaMode, VISCA_GAMMA_MD, FitsNibble);
        Progress(86);
        Nibbles(&CameraInfo::m_aperture, VISCA_APERTURE_DRT);
        Switch(&CameraInfo::m_freezeInPreset, VISCA_FREEZE_ON, VISCA_FREEZE_OFF);
        Progress(90);
        Byte(&CameraInfo::m_presetSpeed, VISCA_PRESET_SPD, FitsDataByte);
        FocusPosition();
        Progress(92);
        LensPosition(&CameraInfo::m_zoomPos, VISCA_ZOOM_DIRECT);
        Progress(95);
        PanTiltPosition();
        Progress(100);
        return m_result;
    }

private:
    static constexpr int kNoProgress = -1;

    // A release frees the slot between commands; a new camera may take it.
    bool CameraGone() const { return !m_camera.Holds(); }

    // One command, then the pause; store runs when the camera took it, and
    // the result says whether it did.
    bool Send(ViscaCommandId id, const Parameters& params, const std::function<void()>& store,
              int progressBeforePause = kNoProgress)
    {
        if (m_result.cameraLost || CameraGone())
        {
            m_result.cameraLost = true;
            return false;
        }
        // Each further command would only wait out its time-out.
        if (m_result.stoppedAnswering)
        {
            ++m_result.commandsNotSent;
            return false;
        }
        const unsigned char* p = params.p;
        const int result = m_sender.SendCommand(m_camera.Transport(), id, m_camera.Address(), VISCA_UDP_PORT,
                                                static_cast<signed char>(p[0]), p[1], p[2], p[3], p[4],
                                                p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13],
                                                p[14], p[15], p[16], p[17]);
        ++m_result.commandsSent;
        bool taken = false;
        if (!CameraGone())
        {
            taken = result > 0;
            if (taken)
                store();
            else
                ++m_result.commandsMissed;
            m_unansweredInARow = Unanswered(result) ? m_unansweredInARow + 1 : 0;
            m_result.stoppedAnswering = m_unansweredInARow >= kUnansweredLimit;
        }
        if (progressBeforePause != kNoProgress)
            m_pacing.SetProgress(progressBeforePause);
        if (!m_result.stoppedAnswering)
            m_pacing.Pause(ApplyPacing::COMMAND_PAUSE_MS);
        return taken;
    }

    // No reply at all came: a command the sender turned away never went out,
    // and an error reply is an answer.
    bool Unanswered(int result) const
    {
        return result <= 0 && !m_sender.LastSendTurnedAway() && !m_sender.LastSendAnswered();
    }

    void Progress(int percent)
    {
        if (!m_result.cameraLost)
            m_pacing.SetProgress(percent);
    }

    bool Differs(IntField field) const { return m_record.*field != m_live.*field; }

    void Take(IntField field, int value)
    {
        m_live.*field = value;
    }

    void Switch(BoolField field, ViscaCommandId on, ViscaCommandId off)
    {
        const bool value = m_record.*field;
        if (value == m_live.*field)
            return;
        Send(value ? on : off, Parameters(), [&] { m_live.*field = value; });
    }

    template <size_t N>
    void Pick(IntField field, const Choice (&choices)[N])
    {
        if (!Differs(field))
            return;
        for (const Choice& choice : choices)
            if (choice.code == m_record.*field)
            {
                Send(choice.id, FirstByte(choice.p1), [&] { Take(field, choice.stored); });
                return;
            }
    }

    void Nibbles(IntField field, ViscaCommandId id)
    {
        const int value = m_record.*field;
        if (Differs(field) && FitsTwoNibbles(value))
            Send(id, TwoNibbles(value), [&] { Take(field, value); });
    }

    void Byte(IntField field, ViscaCommandId id, bool (*fits)(int), int progressBeforePause = kNoProgress)
    {
        const int value = m_record.*field;
        if (Differs(field) && fits(value))
            Send(id, FirstByte(value), [&] { Take(field, value); }, progressBeforePause);
    }

    // Distances differ between series, so a code means nothing to another one.
    void NearLimit()
    {
        if (m_record.m_seriesName == m_live.m_seriesName)
            Byte(&CameraInfo::m_nearLimit, VISCA_FOCUS_N_LIMIT, FitsNibble);
    }

    // A level alone leaves a camera whose compensation is off at off: as on
    // the pages, it is switched on first, and a camera that refuses that
    // gets no level either.
    void ExposureCompensation()
    {
        const int value = m_record.m_expComp;
        if (!Differs(&CameraInfo::m_expComp))
            return;
        if (value == kExpCompOff)
        {
            Send(VISCA_EXP_COMP_OFF, Parameters(), [&] { Take(&CameraInfo::m_expComp, kExpCompOff); });
            return;
        }
        if (!FitsTwoNibbles(value))
            return;
        if (m_live.m_expComp == kExpCompOff && !Send(VISCA_EXP_COMP_ON, Parameters(), [] {}))
            return;
        Nibbles(&CameraInfo::m_expComp, VISCA_EXP_COMP_DRT);
    }

    // The automatic flag wins: with it set, a manual command would switch it off.
    void DayNight()
    {
        const int value = m_record.m_dayNight;
        const bool automatic = m_record.m_dayNightAuto;
        if (value == m_live.m_dayNight && automatic == m_live.m_dayNightAuto)
            return;
        ViscaCommandId id;
        if (automatic)
            id = VISCA_AUTO_ICR_ON;
        else if (value == 2)
            id = VISCA_ICR_ON;
        else if (value == 3)
            id = VISCA_ICR_OFF;
        else
            return;
        Send(id, Parameters(), [&] {
            m_live.m_dayNight = value;
            m_live.m_dayNightAuto = automatic;
        });
    }

    // Only a manual focus keeps a position.
    void FocusPosition()
    {
        if (m_record.m_focusMode == 3 && Differs(&CameraInfo::m_focusPos))
            LensPosition(&CameraInfo::m_focusPos, VISCA_FOCUS_DIRECT);
    }

    void LensPosition(IntField field, ViscaCommandId id)
    {
        const int value = m_record.*field;
        if (!IsFourNibbles(value))
            return;
        Parameters params;
        PutPosition(params, 0, value);
        Send(id, params, [&] { Take(field, value); });
    }

    void PanTiltPosition()
    {
        const int pan = m_record.m_panPos;
        const int tilt = m_record.m_tiltPos;
        if (!IsFourNibbles(pan) || !IsFourNibbles(tilt))
            return;
        Parameters params;
        params.p[8] = kPanTiltSpeed;
        params.p[9] = kPanTiltSpeed;
        PutPosition(params, 10, pan);
        PutPosition(params, 14, tilt);
        Send(VISCA_PT_ABSOLUTE, params, [&] {
            m_live.m_panPos = pan;
            m_live.m_tiltPos = tilt;
        });
    }

    CameraSender& m_sender;
    CameraInfo& m_live;
    // A copy: the record may be another slot, which a release can reset meanwhile.
    const CameraInfo m_record;
    ApplyPacing& m_pacing;
    const OperationCamera m_camera;
    ApplyResult m_result;
    int m_unansweredInARow = 0;
};
} // namespace

ApplyResult ApplyCameraSettings(CameraSender& sender, CameraInfo& live, const CameraInfo& record,
                                ApplyPacing& pacing, const OperationGuard::Hold&)
{
    return SettingsApply(sender, live, record, pacing).Run();
}
