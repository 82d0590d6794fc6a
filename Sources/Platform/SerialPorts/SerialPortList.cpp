#include "Platform/SerialPorts/SerialPortList.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <vector>

#include <climits>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "Common/Log.h"
#include "Common/OutsideTextWx.h"
#include "Platform/Ndi/NdiConfig.h"
#include "Platform/Serial/SerialPort.h"

namespace {
// Windows numbers COM ports up to 255.
constexpr int kLastComNumber = 255;
// A configured path as a complaint quotes it.
constexpr size_t kQuotedPathChars = 120;

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// An 8250 port without hardware behind it reports UART type 0.
bool UartPresent(const std::string& ttyDir)
{
    std::ifstream type(ttyDir + "/type");
    int value = 0;
    return type >> value && value != 0;
}

bool IsSerialDevice(const std::string& sysClassTty, const std::string& name)
{
    const std::string dir = sysClassTty + "/" + name;
    if (!Exists(dir + "/device"))
        return false;
    if (StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM") || StartsWith(name, "ttyAMA"))
        return true;
    return StartsWith(name, "ttyS") && UartPresent(dir);
}

// ttyS2 before ttyS10: by prefix, then by number.
bool DeviceOrder(const std::string& a, const std::string& b)
{
    const size_t da = a.find_first_of("0123456789");
    const size_t db = b.find_first_of("0123456789");
    const std::string pa = a.substr(0, da), pb = b.substr(0, db);
    if (pa != pb)
        return pa < pb;
    const std::string na = da == std::string::npos ? "" : a.substr(da);
    const std::string nb = db == std::string::npos ? "" : b.substr(db);
    return na.size() != nb.size() ? na.size() < nb.size() : na < nb;
}

std::vector<std::string> FindDevices(const std::string& sysClassTty, const std::string& devDir)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(sysClassTty.c_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            if (IsSerialDevice(sysClassTty, name) && Exists(devDir + "/" + name))
                names.push_back(name);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end(), DeviceOrder);
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back(devDir + "/" + name);
    return paths;
}

// Unix98 pseudo-terminal slaves (/dev/pts/N) have no entry under /sys/dev/char.
bool IsPtySlaveMajor(unsigned int major) { return major >= 136 && major <= 143; }

// What a character device is, told by its number: a serial line, a
// pseudo-terminal slave, or something else whose opening may have effects of
// its own (a watchdog starts counting). /dev/tty, /dev/console and the
// pseudo-terminal multiplexer /dev/ptmx (major 5), and the virtual consoles
// (major 4 below minor 64) are terminals but no serial line.
bool IsSerialLineKind(dev_t device)
{
    const unsigned int major = ::major(device);
    const unsigned int minor = ::minor(device);
    if (major == 5 || (major == 4 && minor < 64))
        return false;
    if (IsPtySlaveMajor(major))
        return true;
    char link[64];
    std::snprintf(link, sizeof link, "/sys/dev/char/%u:%u/subsystem", major, minor);
    char target[PATH_MAX];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0)
        return false;
    target[n] = '\0';
    const std::string subsystem = target;
    return subsystem.size() >= 4 && subsystem.compare(subsystem.size() - 4, 4, "/tty") == 0;
}

// Only a device of a serial kind is opened, and without waiting for a carrier
// or becoming our controlling terminal.
bool IsTerminal(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool terminal = isatty(fd) == 1;
    close(fd);
    return terminal;
}

// Each complaint about a configured device once a run: the list is made again
// at every opening of the serial dialog.
void SkipLine(const std::string& path, const char* why)
{
    static std::set<std::string> told;
    if (told.insert(path + '\n' + why).second)
        PostLogMessage(wxString::Format("Serial port %s skipped: %s.",
                                        wxString::FromUTF8(NdiConfig::Printable(path, kQuotedPathChars)), why));
}

// The devices the operator named that are there and are serial lines, each
// device once however it is named and not again when already offered
// (offered: their device numbers).
std::vector<std::string> UsableConfiguredDevices(const std::vector<std::string>& configured, std::set<dev_t> offered)
{
    std::vector<std::string> usable;
    for (const std::string& path : configured)
    {
        struct stat st;
        if (stat(path.c_str(), &st) != 0)
            SkipLine(path, "it does not exist");
        else if (!S_ISCHR(st.st_mode) || !IsSerialLineKind(st.st_rdev))
            SkipLine(path, "it is not a terminal device");
        // Not opened again: a line this program holds refuses every other
        // open (TIOCEXCL) and yet is the terminal it was when first offered.
        else if (offered.count(st.st_rdev) != 0)
            continue;
        else if (!IsTerminal(path))
            SkipLine(path, "it is not a terminal device");
        else
        {
            offered.insert(st.st_rdev);
            usable.push_back(path);
        }
    }
    return usable;
}

std::set<dev_t> DeviceNumbers(const std::vector<std::string>& paths)
{
    std::set<dev_t> numbers;
    for (const std::string& path : paths)
    {
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode))
            numbers.insert(st.st_rdev);
    }
    return numbers;
}

wxString DeviceName(const std::string& path)
{
    const std::string dev = "/dev/";
    const std::string name = StartsWith(path, dev) ? path.substr(dev.size()) : path.substr(path.rfind('/') + 1);
    // Shown only: the device is opened by its number's registered path.
    return OutsideTextFromBytes(name);
}
}

void EnumerateSerialPorts(wxArrayString& ports)
{
    EnumerateSerialPorts(ports, "/sys/class/tty", "/dev", NdiConfig::Load(NdiConfig::DefaultPath()).serialDevices);
}

void EnumerateSerialPorts(wxArrayString& ports, const std::string& sysClassTty, const std::string& devDir,
                          const std::vector<std::string>& configuredDevices)
{
    ports.clear();
    std::set<std::string> known;
    std::set<int> used;
    for (int n = 1; n <= kLastComNumber; ++n)
    {
        const std::string path = SerialPort::DevicePath(n);
        if (!path.empty())
        {
            known.insert(path);
            used.insert(n);
        }
    }
    std::vector<std::string> devices = FindDevices(sysClassTty, devDir);
    std::vector<std::string> offered(known.begin(), known.end());
    offered.insert(offered.end(), devices.begin(), devices.end());
    for (const std::string& path : UsableConfiguredDevices(configuredDevices, DeviceNumbers(offered)))
        devices.push_back(path);
    int next = 1;
    for (const std::string& path : devices)
    {
        if (known.count(path))
            continue;
        while (used.count(next))
            ++next;
        if (next > kLastComNumber)
            break;
        SerialPort::RegisterDevice(next, path);
        used.insert(next);
    }
    for (int n : used)
    {
        const std::string path = SerialPort::DevicePath(n);
        if (Exists(path))
            ports.Add(wxString::Format("COM%d:", n) + DeviceName(path));
    }
    if (ports.empty())
        PostLogMessage("No serial ports were found.");
}
