#pragma once
// The simulator's video publisher run as a separate process in a discovery
// group of the test's own, so parallel tests never see each other's sources.
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "Platform/Ndi/NdiConfig.h"

// A configuration file for the children, removed again by the destructor.
class TestNdiConfigFile
{
public:
    explicit TestNdiConfigFile(const NdiConfig& config, const std::string& extraLines = std::string());
    ~TestNdiConfigFile();
    const std::string& Path() const { return m_path; }
    std::string Environment() const { return "VELDRAN_NDI_CONFIG=" + m_path; }

private:
    std::string m_path;
};

class SimulatedCamera
{
public:
    SimulatedCamera(const TestNdiConfigFile& config, const std::vector<std::string>& options,
                    const std::vector<std::string>& wrapper = {});
    // Ends the publisher as a camera is switched off: it may withdraw its source.
    ~SimulatedCamera();
    // Empty until it has published (or when it failed).
    const std::string& Url() const { return m_url; }
    // Sends a control line and waits for its answer ("ok" or "error: ...").
    std::string Control(const std::string& line);
    ChildProcess& Process() { return *m_process; }

private:
    std::unique_ptr<ChildProcess> m_process;
    std::string m_url;
};
