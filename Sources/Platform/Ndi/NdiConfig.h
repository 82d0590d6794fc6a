#pragma once
// The network runtime's own configuration (format and place: NdiRuntime.h).
// Addresses are IPv4 in host byte order.
#include <cstddef>
#include <cstdint>
#include <functional>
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

    // Far above any real configuration; what lies beyond is no configuration.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    static constexpr size_t kMaxHosts = 256;
    static constexpr size_t kMaxSubnets = 16;
    static constexpr size_t kMaxSerialDevices = 64;
    // Bad lines logged one by one; the rest are counted in one line.
    static constexpr size_t kMaxComplaints = 20;
    // Characters of a bad line's text quoted in its complaint.
    static constexpr size_t kQuotedChars = 40;

    // Queried besides loopback, which is always queried.
    std::vector<uint32_t> hosts;
    std::vector<Subnet> subnets;
    std::string group = "public";
    // Devices the serial port list offers besides the machine's own ports
    // (pseudo-terminals, network serial bridges): absolute paths as written,
    // each once.
    std::vector<std::string> serialDevices;

    // Bad lines are logged ("NDI configuration <origin> line N: ...", the text
    // quoted short and with undecodable bytes escaped) and skipped. Hosts,
    // subnets and serial devices past their bounds are dropped with one line
    // naming how many were kept.
    static NdiConfig Parse(const std::string& text, const std::string& origin);
    // Reads up to size bytes of the open file as read(2) does: the count, 0 at
    // the end, or -1 with errno set.
    using Reader = std::function<long(int fd, char* buffer, size_t size)>;

    // The defaults when the file does not exist; also, with one log line, when
    // the path cannot be looked at, when it is not a regular file (which is
    // never opened: a named pipe, a device such as /dev/ptmx or /dev/tty),
    // when it cannot be opened (the user may not read it), is larger than
    // kMaxFileBytes or cannot be read to its end. The same file, unchanged, is
    // read and parsed once: later loads give the same result and log nothing
    // again (a failed open or read is tried again).
    static NdiConfig Load(const std::string& path);
    static NdiConfig Load(const std::string& path, const Reader& read);
    static std::string DefaultPath();

    // A text of the file as a log line may show it: at most maxChars
    // characters (then "..."), escaped as Common/OutsideText.h says, a
    // backslash doubled.
    static std::string Printable(const std::string& text, size_t maxChars = kQuotedChars);
};
