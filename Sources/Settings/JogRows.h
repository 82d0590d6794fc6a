#pragma once
// The focus and zoom jogs (centre-return sliders that drive the lens while
// held off centre) and the focus step buttons.
//
// A jog drives on every dragged position off centre and sends its STOP when
// it comes back to the centre (once) and when it is let go. A drive that
// would meet another command in flight is dropped; a STOP that would is
// retried for about a second, so a release never leaves the lens moving.
#include <chrono>

#include <wx/event.h>
#include <wx/timer.h>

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

class JogRows : public RowHooks, public wxEvtHandler
{
public:
    static constexpr int STOP_RETRY_MS = 50;
    static constexpr int STOP_GIVE_UP_MS = 1000;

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
        Jog(ViscaCommandId zero, ViscaCommandId two, ViscaCommandId stopCommand, const char* stopName)
            : towardsZero(zero)
            , towardsTwo(two)
            , stop(stopCommand)
            , name(stopName)
        {
        }
        ViscaCommandId towardsZero; // positions 0 (and 1 before the centre rule)
        ViscaCommandId towardsTwo;
        ViscaCommandId stop;
        const char* name;
        Motion motion = Motion::Stopped;
        bool stopPending = false;
        std::chrono::steady_clock::time_point giveUpAt;
    };

    void Drive(SettingsEngine& engine, Jog& jog, int position);
    void Stop(SettingsEngine& engine, Jog& jog);
    void OnRetryTimer(wxTimerEvent& event);

    JogIds m_ids;
    const LocalSpeedRows& m_speeds;
    Jog m_focus;
    Jog m_zoom;
    SettingsEngine* m_engine = nullptr; // the engine whose stops are pending
    wxTimer m_retry;
};
