#pragma once
// The network runtime's own configuration (format and place: NdiRuntime.h).
// Addresses are IPv4 in host byte order.
#include <cstdint>
#include <string>
#include <vector>

struct NdiConfig
{
    struct Subnet
    {
        uint32_t network = 0;
        int prefix = 32;
        uint32_t Broadcast() const;
    };

    // Queried besides loopback, which is always queried.
    std::vector<uint32_t> hosts;
    std::vector<Subnet> subnets;
    std::string group = "public";
    // Devices the serial port list offers besides the machine's own ports
    // (pseudo-terminals, network serial bridges): absolute paths as written.
    std::vector<std::string> serialDevices;

    // Bad lines are logged ("NDI configuration <origin> line N: ...") and skipped.
    static NdiConfig Parse(const std::string& text, const std::string& origin);
    // Defaults when the file does not exist.
    static NdiConfig Load(const std::string& path);
    static std::string DefaultPath();
};
