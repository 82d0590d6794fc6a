#include "StressWorld.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Platform/Serial/SerialPort.h"

using namespace veldran::test;

namespace stress {

namespace {

// 127.N.M.x, from the process id: parallel runs each have their own hosts.
// Past a serial reply wait (ten polls 100 ms apart) and the next request's
// look at the line before it writes (50 ms): the late reply comes while that
// request waits, when its camera answers slowly.
const std::string kLateMs = "1200";

// The ROM version of camera number of simulator sim: none is another's.
int RomOf(size_t sim, int number)
{
    return 0x0100 + static_cast<int>(sim) * 0x10 + number;
}

std::string HostBase()
{
    const unsigned pid = static_cast<unsigned>(getpid());
    return "127." + std::to_string(20 + pid % 200) + "." + std::to_string((pid / 200) % 250 + 1) + ".";
}

} // namespace

StressWorld::~StressWorld()
{
    m_sims.clear();
    if (!m_folder.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

bool StressWorld::Start(std::string* error)
{
    std::string folder = (std::filesystem::temp_directory_path() / "stress-XXXXXX").string();
    if (!mkdtemp(folder.data()))
    {
        *error = std::string("mkdtemp: ") + std::strerror(errno);
        return false;
    }
    m_folder = folder;
    const std::string base = HostBase();
    // A plain camera, a slow one whose completions come before the reply to
    // the command after (its late replies arrive while that one waits), and one that never answers a pan-tilt drive (each such
    // drive waits out its whole reply time).
    struct NetworkSpec
    {
        const char* name;
        int replyDelayMs;
        int completionDelayMs;
        std::vector<std::string> faults;
    };
    const NetworkSpec specs[] = {
        {"PLAIN", 0, 10, {}},
        {"SLOW", 120, 40, {}},
        {"MUTE-PT", 0, 10, {"silence match=0106"}},
    };
    for (size_t i = 0; i < std::size(specs); ++i)
    {
        Sim sim;
        sim.name = specs[i].name;
        sim.config.replyToSource = false;
        sim.config.address = base + std::to_string(i + 1);
        sim.config.port = m_port;
        sim.config.replyDelayMs = specs[i].replyDelayMs;
        sim.config.completionDelayMs = specs[i].completionDelayMs;
        sim.config.faults = specs[i].faults;
        m_sims.push_back(std::move(sim));
        if (!StartSim(m_sims.size() - 1, error))
            return false;
        if (m_port == 0)
            m_port = static_cast<unsigned short>(m_sims.back().process->UdpPort());
        m_sims.back().config.port = m_port;
        m_cameras.push_back({wxString::Format("%s%d:%d", base, static_cast<int>(i + 1), m_port),
                             std::string(specs[i].name), i, 0, true, 0, RomOf(i, 1)});
    }
    // A studio's lines: the first with a slow camera, one that answers its
    // zoom position late (while the next exchange on the line waits) and one
    // that only a row given its ID reaches; the second with a camera that
    // answers its picture block late and a slow one that refuses the aperture
    // with an error reply. The same link for every incarnation, as a line is made
    // again where it was.
    struct LineSpec
    {
        const char* name;
        int com;
        std::vector<int> cameras;
        std::vector<int> listed;
        std::vector<std::string> faults;
    };
    const LineSpec lines[] = {
        {"LINE", 7, {1, 2, 3}, {1, 2}, {"delay=250 camera=2", "delay=" + kLateMs + " match=090447 camera=1"}},
        {"LINE2", 8, {1, 2}, {1, 2},
         {"delay=" + kLateMs + " match=197E7E01 camera=1", "delay=250 camera=2", "not-executable match=010442 camera=2"}},
    };
    for (const LineSpec& spec : lines)
    {
        Sim line;
        line.name = spec.name;
        line.com = spec.com;
        line.config.udp = false;
        line.config.pty = true;
        line.config.cameras = spec.cameras;
        line.config.serialLink = m_folder + "/tty" + spec.name;
        line.config.replyDelayMs = 20;
        line.config.faults = spec.faults;
        m_sims.push_back(std::move(line));
        if (!StartSim(m_sims.size() - 1, error))
            return false;
        for (int id : spec.cameras)
        {
            // Named by their address, as a serial discovery names them: CLASS and ID change both.
            const wxString address = wxString::Format("COM%d:8%X", spec.com, id);
            const bool listed = std::find(spec.listed.begin(), spec.listed.end(), id) != spec.listed.end();
            m_cameras.push_back({address, address.ToStdString(), m_sims.size() - 1, id, listed, spec.com,
                                 RomOf(m_sims.size() - 1, id)});
        }
    }
    return true;
}

const StressWorld::Camera* StressWorld::CameraAt(const wxString& address) const
{
    for (const Camera& camera : m_cameras)
        if (camera.address.IsSameAs(address, false))
            return &camera;
    return nullptr;
}

bool StressWorld::StartSim(size_t index, std::string* error)
{
    Sim& sim = m_sims[index];
    sim.process = CamsimProcess::Start(sim.config, error);
    if (!sim.process)
        return false;
    // Each camera's picture differs from every other's, so a copy from one
    // to another has commands to send.
    const std::vector<int> numbers = sim.config.cameras.empty() ? std::vector<int>{1} : sim.config.cameras;
    for (int number : numbers)
    {
        const int n = static_cast<int>(index) * 3 + number;
        for (const std::string& set : {"set rom " + std::to_string(RomOf(index, number)),
                                       "set aperture " + std::to_string(n % 16),
                                       "set redGain " + std::to_string(0x40 + 8 * n),
                                       "set bright " + std::to_string(n % 16)})
        {
            const std::string answer = sim.process->MustControl(set + " camera=" + std::to_string(number));
            if (!answer.empty())
            {
                *error = sim.name + ": " + answer;
                return false;
            }
        }
    }
    if (sim.config.pty)
        SerialPort::RegisterDevice(sim.com, sim.process->SerialPath());
    else if (m_replyPort != 0)
    {
        const std::string answer = sim.process->MustControl("set reply-port " + std::to_string(m_replyPort));
        if (!answer.empty())
        {
            *error = sim.name + ": " + answer;
            return false;
        }
    }
    return true;
}

bool StressWorld::SetReplyPort(unsigned short port, std::string* error)
{
    m_replyPort = port;
    for (Sim& sim : m_sims)
    {
        if (sim.config.pty || !sim.process)
            continue;
        const std::string answer = sim.process->MustControl("set reply-port " + std::to_string(port));
        if (!answer.empty())
        {
            *error = sim.name + ": " + answer;
            return false;
        }
    }
    return true;
}

std::vector<int> StressWorld::Lines() const
{
    std::vector<int> coms;
    for (const Sim& sim : m_sims)
        if (sim.config.pty)
            coms.push_back(sim.com);
    return coms;
}

size_t StressWorld::LineSim(int com) const
{
    for (size_t i = 0; i < m_sims.size(); ++i)
        if (m_sims[i].config.pty && m_sims[i].com == com)
            return i;
    return m_sims.size();
}

std::vector<CamsimLogRecord> StressWorld::AllTraffic(size_t index) const
{
    const Sim& sim = m_sims[index];
    std::vector<CamsimLogRecord> all = sim.deadTraffic;
    if (sim.process)
    {
        const std::vector<CamsimLogRecord> live = sim.process->Log();
        all.insert(all.end(), live.begin(), live.end());
    }
    return all;
}

bool StressWorld::Kill(size_t index)
{
    Sim& sim = m_sims[index];
    if (!sim.process)
        return false;
    // Stopped first: what it still sends and logs on its way out counts.
    sim.process->Stop();
    const std::vector<CamsimLogRecord> log = sim.process->Log();
    sim.deadTraffic.insert(sim.deadTraffic.end(), log.begin(), log.end());
    sim.process.reset();
    return true;
}

bool StressWorld::Remake(size_t index, std::string* error)
{
    Sim& sim = m_sims[index];
    if (sim.process)
        return false;
    return StartSim(index, error);
}

std::string StressWorld::Control(size_t index, const std::string& command)
{
    CamsimProcess* process = m_sims[index].process.get();
    return process ? process->Control(command) : std::string();
}

} // namespace stress
