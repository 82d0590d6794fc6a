#pragma once
// The sliders of the speeds the program itself drives with (pan-tilt, focus,
// zoom): kept in the record, never sent to the camera.
#include "Settings/RowHooks.h"

struct LocalSpeedIds
{
    int ptSpeed;
    int focusSpeed;
    int zoomSpeed;
};

class LocalSpeedRows : public RowHooks
{
public:
    explicit LocalSpeedRows(const LocalSpeedIds& ids);

    bool OnSlider(SettingsEngine& engine, int id, int position, const wxString& reason) override;

    // Follows ZOOM SPEED while it is dragged; the record only takes it on release.
    int ZoomSpeed() const { return m_zoomSpeed; }

private:
    LocalSpeedIds m_ids;
    int m_zoomSpeed = 4;
};
