/*
 * Turns a camera record into a map from field name to number, and builds a record whose fields
 * hold recognisable values. A test takes the filled record, runs one operation on it and compares
 * the maps, so an unexpected change is reported under its field's name. The text fields are not in
 * the map and have to be compared separately. A number or flag added to the record needs a line in
 * both functions, or changes to it go unnoticed.
 */
#include "RecordFields.h"

// Uses the field's own name as the key, so a renamed field also changes the key that tests look
// up. It relies on locals called fields and r, and a bool is stored as 0 or 1.
#define FIELD(f) fields[#f] = r.f

RecordFields FieldsOf(const CameraInfo& r)
{
    RecordFields fields;
    FIELD(m_type);
    FIELD(m_identified);
    FIELD(m_panPos);
    FIELD(m_tiltPos);
    FIELD(m_zoomPos);
    FIELD(m_focusPos);
    FIELD(m_focusMode);
    FIELD(m_focusSpeed);
    FIELD(m_nearLimit);
    FIELD(m_afSensitivity);
    FIELD(m_digitalZoom);
    FIELD(m_zoomSpeed);
    FIELD(m_wbMode);
    FIELD(m_redGain);
    FIELD(m_blueGain);
    FIELD(m_wbExtra);
    FIELD(m_aeMode);
    FIELD(m_gainLimit);
    FIELD(m_expComp);
    FIELD(m_shutter);
    FIELD(m_iris);
    FIELD(m_gain);
    FIELD(m_bright);
    FIELD(m_slowShutter);
    FIELD(m_blc);
    FIELD(m_wdr);
    FIELD(m_hrMode);
    FIELD(m_imageStabilizer);
    FIELD(m_dayNight);
    FIELD(m_dayNightAuto);
    FIELD(m_icrThreshold);
    FIELD(m_imageFlip);
    FIELD(m_defog);
    FIELD(m_pictureEffect);
    FIELD(m_highSensitivity);
    FIELD(m_nr);
    FIELD(m_gammaMode);
    FIELD(m_aperture);
    FIELD(m_freezeInPreset);
    FIELD(m_actionLock);
    FIELD(m_powerUpAction);
    FIELD(m_smartFlip);
    FIELD(m_ptDirection);
    FIELD(m_presetSpeed);
    FIELD(m_ptMaxSpeed);
    FIELD(m_ptSpeed);
    FIELD(m_ptWithZoom);
    FIELD(m_acceleration);
    for (int k = 0; k < CameraInfo::COLOR_COUNT; ++k)
    {
        // Array entries get one key per index, such as "m_colorGain[0]", so a failure names the
        // exact entry.
        fields["m_colorGain[" + std::to_string(k) + "]"] = r.m_colorGain[k];
        fields["m_colorHue[" + std::to_string(k) + "]"] = r.m_colorHue[k];
    }
    FIELD(m_chromaSuppress);
    FIELD(m_gammaOffset);
    FIELD(m_audioInput);
    FIELD(m_lineVolume);
    FIELD(m_micVolume);
    FIELD(m_tally);
    FIELD(m_display);
    // Compares the address only and never reads through it, so two records match here exactly when
    // they share one transport.
    fields["m_transport"] = reinterpret_cast<long long>(r.m_transport);
    FIELD(m_colorAdjustable);
    FIELD(m_tallyCapable);
    return fields;
}

// m_transport is left at its default, so a test that needs a transport has to set one and release
// it itself.
CameraInfo PrefilledRecord()
{
    CameraInfo r;
    // Values no decode produces, so every write shows.
    int next = 1000;
    r.m_type = 102;
    r.m_address = "127.0.0.1:52381";
    r.m_identified = true;
    // Counting up from 1000 gives each numbered field its own value, so two fields swapped in a
    // copy would show as well.
    r.m_panPos = next++;
    r.m_tiltPos = next++;
    r.m_zoomPos = next++;
    r.m_focusPos = next++;
    r.m_focusMode = next++;
    r.m_focusSpeed = next++;
    r.m_nearLimit = next++;
    r.m_afSensitivity = next++;
    // Flags take no number from the counter: m_afSensitivity gets 1007 and m_zoomSpeed, after this
    // flag, gets 1008.
    r.m_digitalZoom = true;
    r.m_zoomSpeed = next++;
    r.m_wbMode = next++;
    r.m_redGain = next++;
    r.m_blueGain = next++;
    r.m_wbExtra = next++;
    r.m_aeMode = next++;
    r.m_gainLimit = next++;
    r.m_expComp = next++;
    r.m_shutter = next++;
    r.m_iris = next++;
    r.m_gain = next++;
    r.m_bright = next++;
    r.m_slowShutter = true;
    r.m_blc = true;
    r.m_wdr = true;
    r.m_hrMode = true;
    r.m_imageStabilizer = next++;
    r.m_dayNight = next++;
    r.m_dayNightAuto = true;
    r.m_icrThreshold = next++;
    r.m_imageFlip = true;
    r.m_defog = next++;
    r.m_pictureEffect = next++;
    r.m_highSensitivity = true;
    r.m_nr = next++;
    r.m_gammaMode = next++;
    r.m_aperture = next++;
    r.m_freezeInPreset = true;
    r.m_actionLock = true;
    r.m_powerUpAction = next++;
    r.m_smartFlip = true;
    r.m_ptDirection = next++;
    r.m_presetSpeed = next++;
    r.m_ptMaxSpeed = next++;
    r.m_ptSpeed = next++;
    r.m_ptWithZoom = true;
    r.m_acceleration = next++;
    for (int k = 0; k < CameraInfo::COLOR_COUNT; ++k)
    {
        // Gain and hue alternate: entry 0 gets 1034 and 1035, and entry 1 continues with 1036.
        r.m_colorGain[k] = next++;
        r.m_colorHue[k] = next++;
    }
    r.m_chromaSuppress = next++;
    r.m_gammaOffset = next++;
    r.m_audioInput = next++;
    r.m_lineVolume = next++;
    r.m_micVolume = next++;
    r.m_tally = next++;
    r.m_display = next++;
    // The tests for rejected replies compare against these three texts literally, so a change here
    // must be made there too.
    r.m_model = "VP-701";
    r.m_romVersion = "0102";
    r.m_seriesName = "ZQK-x";
    r.m_colorAdjustable = true;
    r.m_tallyCapable = true;
    return r;
}
