/*
 * Compares two camera records field by field and names the settings editor's rows in which they
 * differ. A constant table ties a row's label id to the record fields behind it. The list of all
 * compared ids and the list of differing ones are both taken from that table, so their order
 * agrees. Nothing is kept between calls, and neither record is changed.
 */
#include "Advanced/SettingsComparison.h"

#include "Camera/CameraInfo.h"

namespace
{
struct ComparedRow
{
    int labelId;
    int CameraInfo::*intField;
    bool CameraInfo::*boolField;
};

// A new row also needs COMPARED_ROW_COUNT raised: too many entries do not compile, while a count
// left too high fills up with rows of id 0 and no fields.
constexpr ComparedRow kRows[COMPARED_ROW_COUNT] = {
    {10001, &CameraInfo::m_focusMode, nullptr},
    {10003, &CameraInfo::m_nearLimit, nullptr},
    {10009, nullptr, &CameraInfo::m_digitalZoom},
    {10013, &CameraInfo::m_zoomSpeed, nullptr},
    {10016, &CameraInfo::m_wbMode, nullptr},
    {10018, &CameraInfo::m_redGain, nullptr},
    {10021, &CameraInfo::m_blueGain, nullptr},
    {10027, &CameraInfo::m_aeMode, nullptr},
    {10029, &CameraInfo::m_gainLimit, nullptr},
    {10032, &CameraInfo::m_expComp, nullptr},
    {10035, &CameraInfo::m_shutter, nullptr},
    {10038, &CameraInfo::m_iris, nullptr},
    {10041, &CameraInfo::m_gain, nullptr},
    {10044, &CameraInfo::m_bright, nullptr},
    {10047, nullptr, &CameraInfo::m_slowShutter},
    {10051, nullptr, &CameraInfo::m_blc},
    {10055, nullptr, &CameraInfo::m_wdr},
    {10059, nullptr, &CameraInfo::m_hrMode},
    {10063, &CameraInfo::m_imageStabilizer, nullptr},
    {10065, &CameraInfo::m_dayNight, &CameraInfo::m_dayNightAuto},
    {10067, &CameraInfo::m_icrThreshold, nullptr},
    {10070, nullptr, &CameraInfo::m_imageFlip},
    {10074, &CameraInfo::m_defog, nullptr},
    {10076, &CameraInfo::m_pictureEffect, nullptr},
    {10078, nullptr, &CameraInfo::m_highSensitivity},
    {10082, &CameraInfo::m_nr, nullptr},
    {10085, &CameraInfo::m_gammaMode, nullptr},
    {10089, &CameraInfo::m_aperture, nullptr},
    {10092, nullptr, &CameraInfo::m_freezeInPreset},
};

bool Differs(const ComparedRow& row, const CameraInfo& a, const CameraInfo& b)
{
    // A null member pointer takes its half out of the test; row 10065 has both halves, so a change
    // of the flag alone is enough there.
    return (row.intField != nullptr && a.*row.intField != b.*row.intField) ||
           (row.boolField != nullptr && a.*row.boolField != b.*row.boolField);
}

struct RowIds
{
    // Filled at compile time, since ComparedRows() hands out a reference and needs an array that
    // outlives the call.
    int ids[COMPARED_ROW_COUNT];
    constexpr RowIds()
        : ids()
    {
        for (int i = 0; i < COMPARED_ROW_COUNT; ++i)
            ids[i] = kRows[i].labelId;
    }
};
constexpr RowIds kRowIds;
} // namespace

const int (&ComparedRows())[COMPARED_ROW_COUNT]
{
    return kRowIds.ids;
}

std::vector<int> DifferingRows(const CameraInfo& a, const CameraInfo& b)
{
    std::vector<int> rows;
    for (const ComparedRow& row : kRows)
        if (Differs(row, a, b))
            rows.push_back(row.labelId);
    return rows;
}
