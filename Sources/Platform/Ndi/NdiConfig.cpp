/*
 * Parses the settings of the network runtime and remembers the result of the last file loaded.
 * Load looks the path up, compares what it finds with the remembered version, and only when they
 * differ reads the text with ReadAtMost and hands it to Parse. A bad line costs only itself, while
 * a file that is unusable as a whole gives the defaults. The remembered result is shared by all
 * callers under g_loadLock.
 */
#include "Platform/Ndi/NdiConfig.h"

#include <arpa/inet.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

#include "Common/OutsideText.h"
#include "Common/RegularFile.h"
#include "Platform/Ndi/NdiLog.h"

namespace {
// The "\r" is stripped too, so a file with CRLF line ends reads the same.
std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return std::string();
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Takes the full dotted quad only, so "10.1" is refused; *out is left alone on failure.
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
    // Checked as text first: atoi would accept a sign or trailing junk. "24" passes, "+8" and
    // "024" do not.
    if (bits.empty() || bits.size() > 2 || bits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int prefix = std::atoi(bits.c_str());
    uint32_t address = 0;
    // The range also keeps the shift below between 2 and 24; a shift by 32, as /0 would need, is
    // undefined.
    if (prefix < 8 || prefix > 30 || !ParseAddress(text.substr(0, slash), &address))
        return false;
    const uint32_t mask = ~uint32_t(0) << (32 - prefix);
    out->network = address & mask;
    out->prefix = prefix;
    return true;
}

// Paths come from the environment: quoted longer than a line's text, still bounded.
constexpr size_t kQuotedPathChars = 200;

// Silent while nothing was dropped. With 300 hosts and a bound of 256 it logs "300 hosts listed,
// the first 256 kept".
void KeptLine(const std::string& name, const char* what, size_t listed, size_t kept)
{
    if (listed > kept)
        NdiLog(name + ": " + std::to_string(listed) + " " + what + " listed, the first " + std::to_string(kept) +
               " kept");
}

enum class ReadResult
{
    kWhole,
    kTooLarge,
    kFailed,
};

// On kFailed, errno tells why.
ReadResult ReadAtMost(int fd, size_t limit, const NdiConfig::Reader& read, std::string* text)
{
    char buffer[65536];
    for (;;)
    {
        const long n = read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any byte came, so nothing is lost by reading again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ReadResult::kFailed;
        if (n == 0)
            return ReadResult::kWhole;
        // Tested before the append, so the text never outgrows the limit; a file of exactly that
        // size is still whole.
        if (text->size() + size_t(n) > limit)
            return ReadResult::kTooLarge;
        text->append(buffer, size_t(n));
    }
}

// Identifies one state of one file. The change time is compared as well as the modification time,
// because a change of rights, or a modification time set back by hand, shows only in the former.
struct FileVersion
{
    std::string path;
    dev_t device;
    ino_t inode;
    mode_t mode;
    off_t size;
    time_t modifiedSec;
    long modifiedNsec;
    time_t changedSec;
    long changedNsec;
    bool operator==(const FileVersion& o) const
    {
        return path == o.path && device == o.device && inode == o.inode && mode == o.mode && size == o.size &&
               modifiedSec == o.modifiedSec && modifiedNsec == o.modifiedNsec && changedSec == o.changedSec &&
               changedNsec == o.changedNsec;
    }
};

// Holds a single file: loading another path replaces it. The version is empty until a first load
// has been remembered.
struct LoadedFile
{
    std::optional<FileVersion> version;
    NdiConfig config;
};

std::mutex g_loadLock;
// The reference is to shared data, so call this, and use what it returns, with g_loadLock held.
LoadedFile& LastLoaded()
{
    static LoadedFile last;
    return last;
}
}

std::string NdiConfig::Printable(const std::string& text, size_t maxChars)
{
    std::string out;
    size_t chars = 0;
    for (size_t at = 0; at < text.size(); ++chars)
    {
        // Reached only while text is left, so a text of exactly maxChars characters gets no dots.
        if (chars == maxChars)
            return out + "...";
        at = AppendOutsideChar(text, at, &out);
    }
    return out;
}

uint32_t NdiConfig::Subnet::Broadcast() const
{
    return network | ~(~uint32_t(0) << (32 - prefix));
}

// Hosts and subnets add up, duplicates included, while a later group line replaces an earlier one.
// What no line sets keeps its default.
NdiConfig NdiConfig::Parse(const std::string& text, const std::string& origin)
{
    NdiConfig config;
    const std::string name = "NDI configuration " + Printable(origin, kQuotedPathChars);
    size_t complaints = 0;
    // Goes on counting past the bound, since the closing line needs the total.
    auto complain = [&](int number, const std::string& what) {
        if (++complaints <= kMaxComplaints)
            NdiLog(name + " line " + std::to_string(number) + ": " + what);
    };
    // These count valid entries past the bounds too, for the closing lines.
    size_t hostsListed = 0;
    size_t subnetsListed = 0;
    std::set<std::string> devicesSeen;
    int number = 0;
    for (size_t at = 0; at < text.size();)
    {
        // The last line may lack its newline: npos is then cut to the text's size, and the next
        // start lies past the end, which stops the loop.
        const size_t eol = std::min(text.find('\n', at), text.size());
        const std::string raw = text.substr(at, eol - at);
        at = eol + 1;
        ++number;
        // A "#" starts a comment anywhere in the line, so no group name or device path can contain
        // one.
        const std::string line = Trim(raw.substr(0, raw.find('#')));
        if (line.empty())
            continue;
        const size_t eq = line.find('=');
        // A line without "=" is all key with an empty value, so a bare "host" is reported as a bad
        // address.
        const std::string key = eq == std::string::npos ? line : Trim(line.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string() : Trim(line.substr(eq + 1));
        const std::string quoted = Printable(value, kQuotedChars);
        if (key == "host")
        {
            uint32_t address = 0;
            if (!ParseAddress(value, &address))
                complain(number, "not an IPv4 address: " + quoted);
            else if (++hostsListed <= kMaxHosts)
                config.hosts.push_back(address);
        }
        else if (key == "subnet")
        {
            Subnet subnet;
            if (!ParseSubnet(value, &subnet))
                complain(number, "not an IPv4 subnet (a.b.c.d/8..30): " + quoted);
            else if (++subnetsListed <= kMaxSubnets)
                config.subnets.push_back(subnet);
        }
        else if (key == "group")
        {
            // The length is in bytes. A refused name leaves the group as it was.
            if (!value.empty() && value.size() <= 64)
                config.group = value;
            else
                complain(number, "a group name has 1 to 64 characters");
        }
        else if (key == "serial")
        {
            // PATH_MAX counts the closing null, so a path of exactly that many bytes is already
            // too long. A repeated device is skipped without a complaint and takes no place in the
            // bound.
            if (value.empty() || value[0] != '/')
                complain(number, "a serial device is an absolute path: " + quoted);
            else if (value.size() >= PATH_MAX)
                complain(number, "a serial device path is shorter than " + std::to_string(PATH_MAX) + " bytes: " + quoted);
            else if (!devicesSeen.insert(value).second)
                continue;
            else if (devicesSeen.size() <= kMaxSerialDevices)
                config.serialDevices.push_back(value);
        }
        else
        {
            complain(number, "unknown setting: " + Printable(key, kQuotedChars));
        }
    }
    if (complaints > kMaxComplaints)
        NdiLog(name + ": " + std::to_string(complaints - kMaxComplaints) + " more bad lines skipped");
    KeptLine(name, "hosts", hostsListed, kMaxHosts);
    KeptLine(name, "subnets", subnetsListed, kMaxSubnets);
    KeptLine(name, "serial devices", devicesSeen.size(), kMaxSerialDevices);
    return config;
}

NdiConfig NdiConfig::Load(const std::string& path)
{
    return Load(path, [](int fd, char* buffer, size_t size) { return long(::read(fd, buffer, size)); });
}

NdiConfig NdiConfig::Load(const std::string& path, const Reader& read)
{
    // Held for the whole load, so two callers do not both read the same file and log its faults
    // twice.
    std::lock_guard<std::mutex> hold(g_loadLock);
    const std::string name = "NDI configuration " + Printable(path, kQuotedPathChars);
    const auto unusable = [&name](const std::string& why) {
        NdiLog(name + ": " + why + "; the defaults are used");
        return NdiConfig();
    };
    const RegularFile file(path);
    const auto cannotOpen = [&file, &unusable] {
        return unusable(std::string("cannot be opened (") + std::strerror(file.Error()) + ")");
    };
    // No type means that the lookup failed. A missing file is normal and not logged. Neither
    // outcome is remembered, so a file created later is picked up by the next load.
    if (file.Type() == 0)
        return file.Error() == ENOENT ? NdiConfig() : cannotOpen();
    const struct stat& st = file.Status();
    const FileVersion version{path, st.st_dev, st.st_ino, st.st_mode, st.st_size, st.st_mtim.tv_sec,
                              st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
    LoadedFile& last = LastLoaded();
    // Compared before type and size are judged, so an unusable file is logged once and then
    // quietly gives its remembered defaults.
    if (last.version && *last.version == version)
        return last.config;
    NdiConfig config;
    std::string text;
    if (file.Type() != S_IFREG)
        config = unusable("not a regular file");
    else if (!file.IsOpen())
        // Tried again next time, as a read error is: the reason may pass.
        return cannotOpen();
    else
    {
        // Being too large belongs to this version of the file and is remembered like a good parse.
        // A failed read returns from inside the switch and leaves the earlier entry in place.
        switch (ReadAtMost(file.Fd(), kMaxFileBytes, read, &text))
        {
        case ReadResult::kWhole:
            config = Parse(text, path);
            break;
        case ReadResult::kTooLarge:
            config = unusable("larger than 1 MB");
            break;
        case ReadResult::kFailed:
            // What was read is only a part: a host or device missing from it
            // would go unnoticed.
            return unusable(std::string("cannot be read (") + std::strerror(errno) + ")");
        }
    }
    last.version = version;
    last.config = config;
    return config;
}

// The first variable that is set and not empty decides, without a look at the disk: when the file
// it leads to is missing, the next place is not tried. Empty when none of the three is set.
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
