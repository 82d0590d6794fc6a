#include "Settings/JogRows.h"

#include "Camera/CameraSender.h"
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
    , m_focus{VISCA_FOCUS_NEAR, VISCA_FOCUS_PAR, VISCA_FOCUS_STOP}
    , m_zoom{VISCA_ZOOM_TELE, VISCA_ZOOM_WIDE, VISCA_ZOOM_STOP}
{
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
    if (!engine.Attached() || !engine.HasSender())
        return;
    // Dropped rather than refused: a thinned drag still steers, and a STOP
    // waiting for its turn must not be overtaken.
    CameraSender& sender = engine.Sender();
    const wxString address = engine.Record()->m_address;
    if (sender.IsBusy() || sender.HasPendingStop(address))
        return;
    const int speed = &jog == &m_focus ? engine.Record()->m_focusSpeed : m_speeds.ZoomSpeed();
    jog.camera = address;
    jog.motion = Motion::Driving;
    sender.SendDrive(address, position > kJogCentre ? jog.towardsTwo : jog.towardsZero, speed);
}

void JogRows::Stop(SettingsEngine& engine, Jog& jog)
{
    // The camera the jog drove, also after another camera was selected; a
    // STOP that has to wait is kept for it.
    const wxString camera = jog.motion == Motion::Driving ? jog.camera : wxString();
    if (!engine.HasSender() || (camera.empty() && !engine.Attached()))
        return;
    jog.motion = Motion::Stopped;
    jog.camera.clear();
    engine.Sender().SendStop(camera.empty() ? engine.Record()->m_address : camera, jog.stop);
}

bool JogRows::OnButton(SettingsEngine& engine, int id)
{
    if (id != m_ids.focusFar && id != m_ids.focusNear)
        return false;
    if (!engine.Attached() || !engine.HasSender())
        return true;
    // One slowest step: a drive and its stop, as a held control's, so the
    // stop goes also when the drive's reply did not come.
    CameraSender& sender = engine.Sender();
    const wxString address = engine.Record()->m_address;
    sender.SendDrive(address, id == m_ids.focusFar ? VISCA_FOCUS_PAR : VISCA_FOCUS_NEAR, 0);
    sender.SendStop(address, VISCA_FOCUS_STOP);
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
