/*
 * Stores a moved speed slider's position in the camera record and rewrites its value text, leaving
 * other ids unhandled.
 */
#include "Settings/LocalSpeedRows.h"

#include "Settings/SettingsEngine.h"

LocalSpeedRows::LocalSpeedRows(const LocalSpeedIds& ids)
    : m_ids(ids)
{
}

bool LocalSpeedRows::OnSlider(SettingsEngine& engine, int id, int position, const wxString& reason)
{
    CameraInfo& record = *engine.Record();
    if (id == m_ids.ptSpeed)
        record.m_ptSpeed = position == 0 ? 1 : position; // speed 0 would not move
    else if (id == m_ids.focusSpeed)
        record.m_focusSpeed = position;
    else if (id == m_ids.zoomSpeed)
    {
        m_zoomSpeed = position;
        if (!reason.empty())
            record.m_zoomSpeed = position;
    }
    else
        return false;
    // The value text has the id after its slider's and shows the raw position, so pan-tilt reads 0
    // while the record holds 1.
    engine.View().SetValueText(engine.Id(id + 1), wxString::Format("%d", position));
    return true;
}
