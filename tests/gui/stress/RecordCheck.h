#pragma once
// Whether what the program read from its cameras came from the camera it
// asked, seen in the camera table's records: every camera of the world
// answers an identification with a ROM version of its own, and starts with
// a red gain and an aperture of its own, which a first settings block and a
// picture page read give the record. A record whose ROM version is another
// camera's took that camera's answer; one whose red gain and aperture are
// not its camera's but are those of another camera on the same simulator
// took that camera's block. A record may still hold what its camera had
// before its simulator was killed and made again with its first values.
#include <map>
#include <string>
#include <vector>

#include "StressWorld.h"

class CameraInfo;

namespace stress {

class RecordCheck
{
public:
    // One line for each identified record whose camera's answers it does not hold.
    std::vector<std::string> ForeignRecords(const std::vector<const CameraInfo*>& records, StressWorld& world);
    // Records compared so far: a run that compared none checked nothing.
    int Identifications() const { return m_identifications; }
    int Blocks() const { return m_blocks; }

private:
    struct Picture
    {
        int redGain = -1;
        int aperture = -1;
        bool operator==(const Picture& other) const
        {
            return redGain == other.redGain && aperture == other.aperture;
        }
    };
    // The camera's picture as its simulator holds it now; -1s when it is dead.
    static Picture PictureOf(StressWorld& world, const StressWorld::Camera& camera);

    int m_identifications = 0;
    int m_blocks = 0;
    // Every picture each camera was seen to have, by address.
    std::map<std::string, std::vector<Picture>> m_seen;
};

} // namespace stress
