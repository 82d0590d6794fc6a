#pragma once
// The cameras of a stress run: network simulators on one port at several
// loopback addresses of a net of this process's own (so runs side by side do
// not meet), some slow or silent for some commands, and two pseudo-terminal
// lines, each named by a link in a folder of the run's own: one with three
// cameras (the third reached only by a row given its ID), one of them slow;
// one with two, one of them refusing some settings with error replies.
// Every camera has a ROM version of its own, so an identification that took
// another camera's answer shows.
// No two cameras start with the same picture settings. Each simulator can be
// killed and made again; the traffic of its dead incarnations is kept for the
// checks.
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

#include "CamsimProcess.h"

namespace stress {

class StressWorld
{
public:
    struct Camera
    {
        wxString address; // the camera source's ADDRESS
        std::string name; // the camera list's NAME
        size_t sim = 0;   // the simulator that plays it
        int serialId = 0; // the camera's number on the line, 0 for a network camera
        bool listed = true; // found by a discovery; else only a row given its ID reaches it
        int com = 0;      // its line's COM port, 0 for a network camera
        int rom = 0;      // the ROM version it answers an identification with
    };

    StressWorld() = default;
    ~StressWorld();
    StressWorld(const StressWorld&) = delete;
    StressWorld& operator=(const StressWorld&) = delete;

    // Starts every simulator; false with a reason when one did not come up.
    bool Start(std::string* error);
    // The port the network cameras answer on.
    unsigned short CameraPort() const { return m_port; }
    // Where the network simulators send their replies: the camera control's listening port.
    bool SetReplyPort(unsigned short port, std::string* error);

    const std::vector<Camera>& Control() const { return m_cameras; }
    // The camera a row's ADDRESS reaches; null when none answers there.
    const Camera* CameraAt(const wxString& address) const;
    size_t SimCount() const { return m_sims.size(); }
    bool IsSerialSim(size_t sim) const { return m_sims[sim].config.pty; }
    const std::string& SimName(size_t sim) const { return m_sims[sim].name; }
    // The live incarnation; null while the simulator is killed.
    veldran::test::CamsimProcess* Live(size_t sim) const { return m_sims[sim].process.get(); }
    // Every record of the simulator's dead incarnations and its live one.
    std::vector<veldran::test::CamsimLogRecord> AllTraffic(size_t sim) const;

    // Ends the simulator, keeping its traffic; false when it was dead already.
    bool Kill(size_t sim);
    // A new incarnation at the same address (and COM port); false when it is alive.
    bool Remake(size_t sim, std::string* error);
    // A control command to the live simulator ("" when dead).
    std::string Control(size_t sim, const std::string& command);

    // What the late camera of a line answers late.
    enum class Late
    {
        ZoomPosition,
        PictureBlock,
    };
    static Late LateWith(int com) { return com == 7 ? Late::ZoomPosition : Late::PictureBlock; }
    // The COM ports of the lines, and the simulator of each.
    std::vector<int> Lines() const;
    size_t LineSim(int com) const;

private:
    struct Sim
    {
        std::string name;
        veldran::test::CamsimConfig config;
        std::unique_ptr<veldran::test::CamsimProcess> process;
        std::vector<veldran::test::CamsimLogRecord> deadTraffic;
        int com = 0;
    };

    bool StartSim(size_t index, std::string* error);

    std::vector<Sim> m_sims;
    std::vector<Camera> m_cameras;
    unsigned short m_port = 0;
    unsigned short m_replyPort = 0;
    std::string m_folder; // holds the serial line's link
};

} // namespace stress
