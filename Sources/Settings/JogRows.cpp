#include "Settings/JogRows.h"

#include "Camera/CameraControl.h"
#include "Settings/LocalSpeedRows.h"
#include "Settings/SettingsEngine.h"

namespace
{
constexpr int kFocusManual = 3;
constexpr int kJogCentre = 1;
} // namespace

JogRows::JogRows(const JogIds& ids, const LocalSpeedRows& speeds)
    : m_ids(ids)
    , m_speeds(speeds)
    , m_focus{VISCA_FOCUS_NEAR, VISCA_FOCUS_PAR, VISCA_FOCUS_STOP, "FOCUS STOP"}
    , m_zoom{VISCA_ZOOM_TELE, VISCA_ZOOM_WIDE, VISCA_ZOOM_STOP, "ZOOM STOP"}
    , m_retry(this)
{
    Bind(wxEVT_TIMER, &JogRows::OnRetryTimer, this);
}

bool JogRows::OnSlider(SettingsEngine& engine, int id, int position, const wxString& reason)
{
    Jog* jog = id == m_ids.focusJog ? &m_focus : id == m_ids.zoomJog ? &m_zoom : nullptr;
    if (jog == nullptr)
        return false;
    if (!reason.empty() || position == kJogCentre)
    {
        // Back at the centre while held: one STOP, not a drive.
        if (reason.empty() && jog->motion == Motion::Stopped)
            return true;
        Stop(engine, *jog);
        return true;
    }
    Drive(engine, *jog, position);
    return true;
}

void JogRows::Drive(SettingsEngine& engine, Jog& jog, int position)
{
    // Dropped rather than refused: a thinned drag still steers, and a STOP
    // waiting for its turn must not be overtaken.
    if (engine.Sender().IsBusy() || jog.stopPending)
        return;
    const int speed = &jog == &m_focus ? engine.Record()->m_focusSpeed : m_speeds.ZoomSpeed();
    engine.Send(position > kJogCentre ? jog.towardsTwo : jog.towardsZero, speed);
    jog.motion = Motion::Driving;
}

void JogRows::Stop(SettingsEngine& engine, Jog& jog)
{
    if (!engine.Sender().IsBusy())
    {
        engine.Send(jog.stop);
        jog.motion = Motion::Stopped;
        jog.stopPending = false;
        return;
    }
    if (!jog.stopPending)
    {
        jog.stopPending = true;
        jog.giveUpAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(STOP_GIVE_UP_MS);
    }
    m_engine = &engine;
    if (!m_retry.IsRunning())
        m_retry.StartOnce(STOP_RETRY_MS);
}

void JogRows::OnRetryTimer(wxTimerEvent&)
{
    if (m_engine == nullptr || !m_engine->Attached())
        return;
    bool waiting = false;
    for (Jog* jog : {&m_focus, &m_zoom})
    {
        if (!jog->stopPending)
            continue;
        if (!m_engine->Sender().IsBusy())
        {
            Stop(*m_engine, *jog);
            continue;
        }
        if (std::chrono::steady_clock::now() >= jog->giveUpAt)
        {
            jog->stopPending = false;
            m_engine->Services().Log(wxString(jog->name) + " not sent: the camera stayed busy.");
            continue;
        }
        waiting = true;
    }
    if (waiting && !m_retry.IsRunning())
        m_retry.StartOnce(STOP_RETRY_MS);
}

bool JogRows::OnButton(SettingsEngine& engine, int id)
{
    if (id != m_ids.focusFar && id != m_ids.focusNear)
        return false;
    // One slowest step: a drive and, once the camera took it, its stop.
    if (engine.Send(id == m_ids.focusFar ? VISCA_FOCUS_PAR : VISCA_FOCUS_NEAR, 0) > 0)
        engine.Send(VISCA_FOCUS_STOP);
    return true;
}

void JogRows::AfterRefresh(SettingsEngine& engine, int section)
{
    if (section != m_ids.focusSection)
        return;
    const bool manual = engine.Record()->m_focusMode == kFocusManual;
    SettingsView& view = engine.View();
    view.Enable(engine.Id(m_ids.focusJog), manual);
    view.Enable(engine.Id(m_ids.focusSpeed), manual);
    view.Enable(engine.Id(m_ids.focusSpeed + 1), manual);
}
