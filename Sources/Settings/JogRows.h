#pragma once
// The focus and zoom jogs (centre-return sliders that drive the lens while
// held off centre) and the focus step buttons.
//
// A jog drives on every dragged position off centre and sends its STOP when
// it comes back to the centre (once) and when it is let go. A drive that
// would meet another command in flight is dropped; a STOP that would waits
// with the camera control's held-control stops for the camera that was
// jogging, whichever camera is selected meanwhile, so a release never leaves
// the lens moving.
#include <wx/string.h>

#include "Camera/ViscaCommandId.h"
#include "Settings/RowHooks.h"

class LocalSpeedRows;

struct JogIds
{
    int focusJog;
    int focusFar;  // ">" step
    int focusNear; // "<" step
    int focusSpeed; // the FOCUS SPEED slider, enabled with the jog
    int zoomJog;
    int focusSection;
};

class JogRows : public RowHooks
{
public:
    // The zoom jog drives at the page's zoom speed, which speeds keeps.
    JogRows(const JogIds& ids, const LocalSpeedRows& speeds);

    bool OnSlider(SettingsEngine& engine, int id, int position, const wxString& reason) override;
    bool OnButton(SettingsEngine& engine, int id) override;
    // Jog and FOCUS SPEED work in manual focus only.
    void AfterRefresh(SettingsEngine& engine, int section) override;

private:
    enum class Motion
    {
        Driving,
        Stopped,
    };
    struct Jog
    {
        Jog(ViscaCommandId zero, ViscaCommandId two, ViscaCommandId stopCommand)
            : towardsZero(zero)
            , towardsTwo(two)
            , stop(stopCommand)
        {
        }
        ViscaCommandId towardsZero; // positions 0 (and 1 before the centre rule)
        ViscaCommandId towardsTwo;
        ViscaCommandId stop;
        Motion motion = Motion::Stopped;
        wxString camera; // the one a drive went to, until its stop
    };

    void Drive(SettingsEngine& engine, Jog& jog, int position);
    void Stop(SettingsEngine& engine, Jog& jog);

    JogIds m_ids;
    const LocalSpeedRows& m_speeds;
    Jog m_focus;
    Jog m_zoom;
};
