/*
 * Holds each identified record against what its camera's simulator reports at that moment over the
 * control channel. The ROM version is compared first, then the pair of red gain and aperture.
 * Pairs read from a camera pile up in m_seen from call to call, so a record that still holds an
 * older value of its own camera is not reported.
 */
#include "RecordCheck.h"

#include <algorithm>
#include <cstdlib>

#include "Camera/CameraInfo.h"

namespace stress {

namespace {

int ValueOf(const std::string& answer)
{
    // "ok 12" gives 12; an answer that does not start with "ok " gives -1, which ForeignRecords
    // takes as no answer.
    return answer.rfind("ok ", 0) == 0 ? std::atoi(answer.c_str() + 3) : -1;
}

} // namespace

RecordCheck::Picture RecordCheck::PictureOf(StressWorld& world, const StressWorld::Camera& camera)
{
    // A camera whose serialId is 0 is asked for as camera 1 of its simulator.
    const std::string which = " camera=" + std::to_string(camera.serialId == 0 ? 1 : camera.serialId);
    Picture picture;
    picture.redGain = ValueOf(world.Control(camera.sim, "get redGain" + which));
    picture.aperture = ValueOf(world.Control(camera.sim, "get aperture" + which));
    return picture;
}

std::vector<std::string> RecordCheck::ForeignRecords(const std::vector<const CameraInfo*>& records,
                                                     StressWorld& world)
{
    std::vector<std::string> found;
    for (const CameraInfo* each : records)
    {
        const CameraInfo& record = *each;
        const StressWorld::Camera* camera = world.CameraAt(record.m_address);
        if (record.m_address.empty() || !record.m_identified || !camera)
            continue;
        const std::string name = record.m_address.ToStdString();
        ++m_identifications;
        // Four digits filled with zeros: 0x1a2 becomes 01a2. The comparison ignores the case of
        // the letters.
        const wxString rom = wxString::Format("%04x", camera->rom);
        if (!record.m_romVersion.IsSameAs(rom, false))
            found.push_back(name + " was identified with the ROM version " + record.m_romVersion.ToStdString() +
                            ", its camera's is " + rom.ToStdString());
        const Picture own = PictureOf(world, *camera);
        const Picture held{record.m_redGain, record.m_aperture};
        // Must come before m_seen is touched: a stored -1 would later pass as a picture the camera
        // really had.
        if (own.redGain < 0)
            continue;
        ++m_blocks;
        std::vector<Picture>& seen = m_seen[name];
        if (std::find(seen.begin(), seen.end(), own) == seen.end())
            seen.push_back(own);
        if (std::find(seen.begin(), seen.end(), held) != seen.end())
            continue;
        // Drift of its own (a change the camera refused) is no foreign block.
        for (const StressWorld::Camera& other : world.Control())
            if (&other != camera && other.sim == camera->sim && held == PictureOf(world, other))
                found.push_back(name + " holds the red gain " + std::to_string(held.redGain) + " and aperture " +
                                std::to_string(held.aperture) + " of " + other.address.ToStdString() +
                                "; its camera has " + std::to_string(own.redGain) + " and " +
                                std::to_string(own.aperture));
    }
    return found;
}

} // namespace stress
