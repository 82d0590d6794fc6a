/*
 * Writes a temporary configuration file and runs the publisher as a child process that finds it
 * through its environment. The constructor waits for the line announcing the URL; after that,
 * Control exchanges one command and one answer at a time.
 */
#include "support/ndi/SimulatedCamera.h"

#include <unistd.h>

#include <arpa/inet.h>

#include <cstdio>
#include <fstream>

using namespace std::chrono_literals;

TestNdiConfigFile::TestNdiConfigFile(const NdiConfig& config, const std::string& extraLines)
{
    char name[] = "/tmp/veldran-ndi-XXXXXX";
    const int fd = ::mkstemp(name);
    ::close(fd);
    m_path = name;
    std::ofstream out(m_path);
    out << "group = " << config.group << "\n";
    for (uint32_t host : config.hosts)
    {
        // Hosts are held in host byte order: 0x7F000001 is written as 127.0.0.1.
        in_addr a{htonl(host)};
        out << "host = " << inet_ntoa(a) << "\n";
    }
    out << extraLines;
}

TestNdiConfigFile::~TestNdiConfigFile()
{
    std::remove(m_path.c_str());
}

SimulatedCamera::SimulatedCamera(const TestNdiConfigFile& config, const std::vector<std::string>& options,
                                 const std::vector<std::string>& wrapper)
{
    std::vector<std::string> argv = wrapper;
    argv.push_back(CAMVIDEO_PATH);
    argv.insert(argv.end(), options.begin(), options.end());
    m_process = std::make_unique<ChildProcess>();
    m_process->StartTalking(argv, {config.Environment()});
    const std::string line =
        m_process->WaitForLine([](const std::string& l) { return l.rfind("url ", 0) == 0; }, 10s);
    // On a timeout the line is empty and so m_url stays empty.
    if (!line.empty())
        m_url = line.substr(4);
}

SimulatedCamera::~SimulatedCamera()
{
    m_process->Stop();
}

std::string SimulatedCamera::Control(const std::string& line)
{
    // Counted before sending, so an earlier "ok" is not taken for this answer and a quick reply is
    // not missed.
    const size_t from = m_process->LineCount();
    m_process->Send(line);
    return m_process->WaitForLine([](const std::string& l) { return l == "ok" || l.rfind("error: ", 0) == 0; }, 5s,
                                  from);
}
