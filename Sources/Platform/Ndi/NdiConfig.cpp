#include "Platform/Ndi/NdiConfig.h"

#include <arpa/inet.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Platform/Ndi/NdiLog.h"

namespace {
std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return std::string();
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool ParseAddress(const std::string& text, uint32_t* out)
{
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1)
        return false;
    *out = ntohl(a.s_addr);
    return true;
}

bool ParseSubnet(const std::string& text, NdiConfig::Subnet* out)
{
    const size_t slash = text.find('/');
    if (slash == std::string::npos)
        return false;
    const std::string bits = text.substr(slash + 1);
    if (bits.empty() || bits.size() > 2 || bits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int prefix = std::atoi(bits.c_str());
    uint32_t address = 0;
    if (prefix < 8 || prefix > 30 || !ParseAddress(text.substr(0, slash), &address))
        return false;
    const uint32_t mask = ~uint32_t(0) << (32 - prefix);
    out->network = address & mask;
    out->prefix = prefix;
    return true;
}
}

uint32_t NdiConfig::Subnet::Broadcast() const
{
    return network | ~(~uint32_t(0) << (32 - prefix));
}

NdiConfig NdiConfig::Parse(const std::string& text, const std::string& origin)
{
    NdiConfig config;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw))
    {
        ++number;
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty())
            continue;
        const size_t eq = line.find('=');
        const std::string key = eq == std::string::npos ? line : Trim(line.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string() : Trim(line.substr(eq + 1));
        const std::string where = "NDI configuration " + origin + " line " + std::to_string(number) + ": ";
        if (key == "host")
        {
            uint32_t address = 0;
            if (ParseAddress(value, &address))
                config.hosts.push_back(address);
            else
                NdiLog(where + "not an IPv4 address: " + value);
        }
        else if (key == "subnet")
        {
            Subnet subnet;
            if (ParseSubnet(value, &subnet))
                config.subnets.push_back(subnet);
            else
                NdiLog(where + "not an IPv4 subnet (a.b.c.d/8..30): " + value);
        }
        else if (key == "group")
        {
            if (!value.empty() && value.size() <= 64)
                config.group = value;
            else
                NdiLog(where + "a group name has 1 to 64 characters");
        }
        else if (key == "serial")
        {
            if (!value.empty() && value[0] == '/')
                config.serialDevices.push_back(value);
            else
                NdiLog(where + "a serial device is an absolute path: " + value);
        }
        else
        {
            NdiLog(where + "unknown setting: " + key);
        }
    }
    return config;
}

NdiConfig NdiConfig::Load(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        return NdiConfig();
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), path);
}

std::string NdiConfig::DefaultPath()
{
    if (const char* named = std::getenv("VELDRAN_NDI_CONFIG"); named && *named)
        return named;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/veldran/ndi.conf";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/veldran/ndi.conf";
    return std::string();
}
