#pragma once
// The drives and stops a stress run issued, in order, each with the camera
// its operation started on, and the checks of the simulators' traffic against
// them: a camera that received a drive received a stop of its kind after its
// last one, and each drive and stop a camera received matches one issued to
// that camera, in the order issued (a kept stop may arrive more than once,
// as the program sends it again while its line is looked for); and that the
// settings commands and inquiries
// of an operation on cameras it chose when it started (a READ, a COPY TO)
// reached only those cameras while it ran.
#include <wx/string.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CamsimLog.h"
#include "StressWorld.h"

namespace stress {

enum class Motion
{
    PanTilt,
    Zoom,
};

class TrafficLedger
{
public:
    struct Packet
    {
        Motion motion;
        bool stop;
    };
    // A received pan-tilt or zoom drive or stop; nothing for other traffic.
    static std::optional<Packet> Classify(const veldran::test::CamsimLogRecord& record);
    static const char* Name(Motion motion) { return motion == Motion::PanTilt ? "pan-tilt" : "zoom"; }

    // Booked just before the control is sent; a drive the program turned
    // away is taken back, with the stops booked after it.
    void Issued(const wxString& address, Motion motion, bool stop);
    void WithdrawDrive(const wxString& address, Motion motion);
    // An operation that ran from fromUs to toUs (the clock of the simulators'
    // logs), whose commands were for the cameras of commandsTo and whose
    // inquiries for those of inquiriesTo.
    void Operation(const std::string& what, const std::vector<std::string>& commandsTo,
                   const std::vector<std::string>& inquiriesTo, int64_t fromUs, int64_t toUs);
    // The run's own request to the camera, from fromUs to toUs: sent past the
    // operator's commands, it may come inside an operation's pause.
    void OwnRequest(const std::string& address, int64_t fromUs, int64_t toUs);

    // A camera and a kind of drive.
    using Drive = std::pair<std::string, Motion>;
    // One line for each camera of a live simulator whose last drive of a kind
    // has no stop of that kind after it, but for the drives of held controls.
    std::vector<std::string> UnstoppedDrives(const StressWorld& world, const std::vector<Drive>& held = {}) const;
    // One line for each camera whose received drives and stops of a kind do
    // not follow, in order, those issued to it.
    std::vector<std::string> MisdirectedCommands(const StressWorld& world) const;
    // How many drives and stops the cameras received, by the last check.
    size_t Matched() const { return m_matched; }
    size_t IssuedCount() const;
    // One line for each command or inquiry, other than drives and stops, that
    // reached a camera outside its operation's while that operation ran.
    std::vector<std::string> StrayOperationTraffic(const StressWorld& world) const;

private:
    using Key = Drive;
    // An identification's first question, which may go out inside any wait
    // (a line found again, a camera that answers only now).
    static bool IsVersionInquiry(const veldran::test::CamsimLogRecord& record);
    // The camera of the world that received the record from simulator sim.
    static const StressWorld::Camera* Receiver(const StressWorld& world, size_t sim,
                                               const veldran::test::CamsimLogRecord& record);

    struct Span
    {
        std::string what;
        std::vector<std::string> commandsTo;
        std::vector<std::string> inquiriesTo;
        int64_t fromUs;
        int64_t toUs;
    };

    std::vector<Span> m_spans;
    std::vector<Span> m_ownRequests; // the camera in inquiriesTo
    // Per camera and kind, the issued drives (false) and stops (true) in order.
    std::map<Key, std::vector<bool>> m_issued;
    mutable size_t m_matched = 0;
};

} // namespace stress
