// The runtime's configuration file and where it is looked for.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <chrono>
#include <cstdlib>
#include <fstream>

#include <wx/string.h>

#include "Platform/Ndi/NdiConfig.h"
#include "Platform/Ndi/NdiLog.h"

namespace {

uint32_t Ip(const char* text)
{
    in_addr a{};
    inet_pton(AF_INET, text, &a);
    return ntohl(a.s_addr);
}

// Collects what the configuration code logs, so that a test can compare the complaints word for
// word and in order.
class NdiConfigTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The handler holds a pointer to this fixture, so TearDown has to take it away before the
        // fixture is destroyed.
        NdiSetLogHandler([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override { NdiSetLogHandler(nullptr); }
    std::vector<std::string> m_log;
};

// A file that does not exist is the normal case: the defaults apply and nothing is logged, unlike
// the unusable files further down, which each cost one line.
TEST_F(NdiConfigTest, TheDefaultsLookOnlyAtLoopback)
{
    const NdiConfig config = NdiConfig::Load("/nonexistent/veldran/ndi.conf");
    EXPECT_TRUE(config.hosts.empty());
    EXPECT_TRUE(config.subnets.empty());
    EXPECT_EQ(config.group, "public");
    EXPECT_TRUE(m_log.empty());
}

TEST_F(NdiConfigTest, HostsSubnetsAndGroupAreReadAndBadLinesSkippedWithALogLine)
{
    const NdiConfig config = NdiConfig::Parse("# studio\n"
                                              "host = 10.231.5.2\n"
                                              "  host=10.231.6.2   # second\n"
                                              "subnet = 10.231.7.77/24\n"
                                              "group = studio-a\n"
                                              "host = camera.local\n"
                                              "subnet = 10.0.0.0/31\n"
                                              "subnet = 10.0.0.0\n"
                                              "colour = blue\n"
                                              "serial = /dev/pts/7\n"
                                              "serial = ttyUSB0\n"
                                              "serial=/tmp/bridge  # socat\n",
                                              "test.conf");
    EXPECT_EQ(config.hosts, (std::vector<uint32_t>{Ip("10.231.5.2"), Ip("10.231.6.2")}));
    ASSERT_EQ(config.subnets.size(), 1u);
    EXPECT_EQ(config.subnets[0].network, Ip("10.231.7.0"));
    EXPECT_EQ(config.subnets[0].Broadcast(), Ip("10.231.7.255"));
    EXPECT_EQ(config.group, "studio-a");
    EXPECT_EQ(config.serialDevices, (std::vector<std::string>{"/dev/pts/7", "/tmp/bridge"}));
    // One entry for each rejected line, in file order. The good lines around them still take
    // effect, so one bad line does not cost the rest of the file.
    EXPECT_EQ(m_log, (std::vector<std::string>{
                         "NDI configuration test.conf line 6: not an IPv4 address: camera.local",
                         "NDI configuration test.conf line 7: not an IPv4 subnet (a.b.c.d/8..30): 10.0.0.0/31",
                         "NDI configuration test.conf line 8: not an IPv4 subnet (a.b.c.d/8..30): 10.0.0.0",
                         "NDI configuration test.conf line 9: unknown setting: colour",
                         "NDI configuration test.conf line 11: a serial device is an absolute path: ttyUSB0",
                     }));
}

TEST_F(NdiConfigTest, TheFileIsNamedByTheEnvironmentElseFoundUnderTheConfigHome)
{
    // All three are set first, replacing what the machine has, and then removed one by one: each
    // check shows which variable wins among those left.
    setenv("VELDRAN_NDI_CONFIG", "/tmp/named.conf", 1);
    setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    setenv("HOME", "/tmp/home", 1);
    EXPECT_EQ(NdiConfig::DefaultPath(), "/tmp/named.conf");
    unsetenv("VELDRAN_NDI_CONFIG");
    EXPECT_EQ(NdiConfig::DefaultPath(), "/tmp/xdg/veldran/ndi.conf");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(NdiConfig::DefaultPath(), "/tmp/home/.config/veldran/ndi.conf");
}

// Hostile files in a temporary folder, as an operator's (or an attacker's)
// VELDRAN_NDI_CONFIG may name them.
class HostileConfig : public NdiConfigTest
{
protected:
    // The base class goes first so that the log handler is in place; TearDown runs the other way
    // round and removes the folder before the handler.
    void SetUp() override
    {
        NdiConfigTest::SetUp();
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/veldran-ndiconf-XXXXXX";
        m_dir = mkdtemp(pattern);
    }
    void TearDown() override
    {
        std::system(("rm -rf " + m_dir).c_str());
        NdiConfigTest::TearDown();
    }
    // Writes the whole text, replacing a file of the same name, and returns its path. The
    // temporary stream is closed at the end of its statement, so the content is on file before a
    // test loads it.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The peak resident size of this process, in kB.
    static long PeakKb()
    {
        // The kernel's high-water mark never falls by itself, so a test takes it before and after
        // and looks at the difference. The 6 skips "VmHWM:"; atol passes over the blanks that
        // follow.
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0)
                return std::atol(line.c_str() + 6);
        return -1;
    }
    // Every line short and valid UTF-8 (the colour log shows such a line; an
    // invalid one came out empty).
    void ExpectPrintableLines(size_t most)
    {
        EXPECT_LE(m_log.size(), most);
        for (const std::string& line : m_log)
        {
            // The message shows only the first 100 bytes, as a line that fails here may be very
            // long.
            EXPECT_LT(line.size(), 400u) << line.substr(0, 100);
            EXPECT_TRUE(wxString::FromUTF8(line.c_str(), line.size()).length() > 0 || line.empty()) << line;
        }
    }
    std::string m_dir;
};

TEST_F(HostileConfig, NotARegularFileGivesTheDefaultsWithOneLineAndNeverBlocks)
{
    // Nobody writes to this pipe, so a plain blocking open for reading would wait for ever.
    // /dev/zero is the opposite case, a read that never ends, and the folder is a path that opens
    // but holds no text.
    const std::string fifo = m_dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const long peakBefore = PeakKb();
    for (const std::string& path : {std::string("/dev/zero"), fifo, m_dir})
    {
        m_log.clear();
        const auto start = std::chrono::steady_clock::now();
        const NdiConfig config = NdiConfig::Load(path);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << path;
        EXPECT_TRUE(config.hosts.empty()) << path;
        EXPECT_EQ(config.group, "public") << path;
        EXPECT_EQ(m_log, (std::vector<std::string>{"NDI configuration " + path +
                                                   ": not a regular file; the defaults are used"}));
    }
    // Taken over all three paths: swallowing /dev/zero without a limit would push the peak up by
    // far more than these 20 MB.
    EXPECT_LT(PeakKb() - peakBefore, 20 * 1024) << "kB more at the peak";
}

// Every reason the file is not used but its absence gives one line. Root
// reads any file, so the unreadable one is read as another user.
TEST_F(HostileConfig, AFileThatCannotBeUsedGivesTheDefaultsWithOneLineSayingWhy)
{
    // mkdtemp makes the folder accessible to its owner alone. Opening it up lets the other user
    // reach the file, so that the refusal comes from the file's own mode 0.
    ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);
    const std::string locked = Write("locked.conf", "host = 10.1.2.3\n");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    // A regular file used as if it were a folder, which makes the open fail with ENOTDIR rather
    // than report a missing file.
    const std::string plain = Write("plain.conf", "host = 10.1.2.3\n");
    const struct
    {
        std::string path;
        bool asNobody;
        std::string why;
    } cases[] = {
        {locked, true, std::string("cannot be opened (") + std::strerror(EACCES) + ")"},
        // Without a controlling terminal its open fails; with one it would open it.
        {"/dev/tty", false, "not a regular file"},
        {plain + "/ndi.conf", false, std::string("cannot be opened (") + std::strerror(ENOTDIR) + ")"},
    };
    for (const auto& c : cases)
    {
        m_log.clear();
        // Only the effective user changes, so the process can switch back. That has to happen
        // right after Load: the checks, the next case and the removal of the folder all run as the
        // first user.
        const uid_t root = geteuid();
        if (c.asNobody)
        {
            ASSERT_EQ(seteuid(65534), 0);
        }
        const NdiConfig config = NdiConfig::Load(c.path);
        if (c.asNobody)
        {
            ASSERT_EQ(seteuid(root), 0);
        }
        EXPECT_TRUE(config.hosts.empty()) << c.path;
        EXPECT_EQ(m_log, (std::vector<std::string>{"NDI configuration " + c.path + ": " + c.why +
                                                   "; the defaults are used"}));
    }
}

// Opening the pseudo-terminal multiplexer makes a terminal, whose node comes
// and goes in /dev/pts: the path is refused before it is opened.
TEST_F(HostileConfig, ThePseudoTerminalMultiplexerIsNotOpened)
{
    // Others on the machine may make terminals meanwhile: one try in three
    // that sees none is enough.
    bool noneMade = false;
    for (int attempt = 0; attempt < 3 && !noneMade; ++attempt)
    {
        // Non-blocking, because the good outcome is that no event comes: read then fails with
        // EAGAIN instead of hanging.
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        // The watch must stand before Load, or a terminal node made during the call would go
        // unseen.
        if (inotify_add_watch(watch, "/dev/pts", IN_CREATE) < 0)
        {
            close(watch);
            GTEST_SKIP() << "/dev/pts cannot be watched: " << std::strerror(errno);
        }
        m_log.clear();
        const NdiConfig config = NdiConfig::Load("/dev/ptmx");
        char events[4096];
        // Only EAGAIN proves that no node was made. An event may come from this process or from
        // another one, so it just leads to the next attempt.
        noneMade = read(watch, events, sizeof events) < 0 && errno == EAGAIN;
        close(watch);
        EXPECT_TRUE(config.hosts.empty());
        // The same node again is known and not reported twice.
        if (attempt == 0)
        {
            EXPECT_EQ(m_log, (std::vector<std::string>{
                                 "NDI configuration /dev/ptmx: not a regular file; the defaults are used"}));
        }
    }
    EXPECT_TRUE(noneMade) << "a pseudo-terminal was made";
}

TEST_F(HostileConfig, AFileOverOneMegabyteGivesTheDefaultsWithOneLine)
{
    // The first line is a good host entry, yet the host list must stay empty: a file over the
    // limit is refused whole, not cut off and used in part.
    const std::string path = Write("huge.conf", "host = 10.1.2.3\nhost = " + std::string(10 * 1024 * 1024, '7') + "\n");
    const NdiConfig config = NdiConfig::Load(path);
    EXPECT_TRUE(config.hosts.empty());
    EXPECT_EQ(m_log, (std::vector<std::string>{"NDI configuration " + path + ": larger than 1 MB; the defaults are used"}));
}

TEST_F(HostileConfig, AReadErrorIsNotTakenForTheEndAndGivesTheDefaultsWithOneLine)
{
    const std::string path = Write("failing.conf", "host = 10.1.2.3\nhost = 10.1.2.4\ngroup = studio\n");
    // The first block reads, the second fails as a disk or network file system may.
    int calls = 0;
    const auto failSecond = [&calls](int fd, char* buffer, size_t size) -> long {
        if (++calls == 1)
            return long(::read(fd, buffer, std::min<size_t>(size, 16)));
        errno = EIO;
        return -1;
    };
    const NdiConfig config = NdiConfig::Load(path, failSecond);
    EXPECT_TRUE(config.hosts.empty());
    EXPECT_EQ(config.group, "public");
    EXPECT_EQ(m_log, (std::vector<std::string>{"NDI configuration " + path + ": cannot be read (" + std::strerror(EIO) +
                                               "); the defaults are used"}));
    // The failure must not be remembered as the state of this file: the next Load, with the
    // ordinary reader, has to read it again and return both hosts without a complaint.
    m_log.clear();
    EXPECT_EQ(NdiConfig::Load(path).hosts, (std::vector<uint32_t>{Ip("10.1.2.3"), Ip("10.1.2.4")}))
        << "the same file read whole afterwards is used";
    EXPECT_TRUE(m_log.empty());
}

TEST_F(HostileConfig, ComplaintsQuoteAFewDozenCharactersWithUndecodableBytesEscaped)
{
    // 900 kB stays below the 1 MB limit, so the line does reach the parser and its complaint has
    // to be cut short.
    const std::string longLine = "host = " + std::string(900 * 1024, 'x') + "\n";
    // 18 bytes that mix the cases: bytes that cannot be UTF-8, a control character, a backslash, a
    // complete two-byte character and a three-byte one that lacks its end.
    const std::string binary = std::string("serial = \xff\xfe\x01z\\\xc3\xa9\xe2\x82", 18) + "\n";
    const std::string path = Write("bad.conf", longLine + binary + "colour\x80 = 1\nserial = /" + std::string(5000, 'p') + "\n");
    const NdiConfig config = NdiConfig::Load(path);
    EXPECT_TRUE(config.hosts.empty());
    EXPECT_TRUE(config.serialDevices.empty());
    const std::string where = "NDI configuration " + path + " line ";
    EXPECT_EQ(m_log, (std::vector<std::string>{
                         where + "1: not an IPv4 address: " + std::string(NdiConfig::kQuotedChars, 'x') + "...",
                         where + "2: a serial device is an absolute path: \\xff\\xfe\\x01z\\\\\xc3\xa9\\xe2\\x82",
                         where + "3: unknown setting: colour\\x80",
                         where + "4: a serial device path is shorter than 4096 bytes: /" +
                             std::string(NdiConfig::kQuotedChars - 1, 'p') + "...",
                     }));
    ExpectPrintableLines(4);
}

TEST_F(HostileConfig, KeysAndFileNamesThatWouldBreakOrTurnTheLineAreEscaped)
{
    // A line feed can stand only in the file's name; within a line, a carriage
    // return, separators, direction controls and C1 controls.
    ASSERT_EQ(std::system(("mkdir -p '" + m_dir + "/a\nb'").c_str()), 0);
    // The first key runs up to the equals sign and contains text shaped like a log entry. Were its
    // carriage return or separator printed raw, that text could appear as a line of its own.
    const std::string path = Write("a\nb/x.conf", "ho\rst\xe2\x80\xa8[26-12-16 00:00:00] RX: 90 = 1\n"
                                                  "host\xe2\x80\xae = 10.0.0.1\n"
                                                  "gr\xc2\x85oup\xc2\x9b = x\n"
                                                  "serial = /dev/\xe2\x81\xa7tty\xe2\x80\x8f\n");
    const NdiConfig config = NdiConfig::Load(path);
    const std::string where = "NDI configuration " + m_dir + "/a\\x0ab/x.conf line ";
    EXPECT_EQ(m_log, (std::vector<std::string>{
                         where + "1: unknown setting: ho\\x0dst\\u{2028}[26-12-16 00:00:00] RX: 90",
                         where + "2: unknown setting: host\\u{202e}",
                         where + "3: unknown setting: gr\\u{0085}oup\\u{009b}",
                     }));
    for (const std::string& line : m_log)
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(NdiConfig::Printable("/dev/\xe2\x81\xa7tty\xe2\x80\x8f"), "/dev/\\u{2067}tty\\u{200f}");
    EXPECT_EQ(config.serialDevices, (std::vector<std::string>{"/dev/\xe2\x81\xa7tty\xe2\x80\x8f"}))
        << "the device keeps its name; only what is shown is escaped";
}

TEST_F(HostileConfig, ManyBadLinesGiveABoundedNumberOfComplaints)
{
    // 50000 lines of 12 bytes make 600000 bytes, below the size limit, so each line is parsed and
    // found bad.
    std::string text;
    for (int i = 0; i < 50000; ++i)
        text += "\x01\x02\x03 garbage\n";
    const NdiConfig config = NdiConfig::Load(Write("binary.conf", text));
    EXPECT_TRUE(config.hosts.empty());
    // The extra entry is the summary, which comes last and counts only the lines that got no
    // complaint of their own.
    ASSERT_EQ(m_log.size(), NdiConfig::kMaxComplaints + 1);
    EXPECT_EQ(m_log.back(), "NDI configuration " + m_dir + "/binary.conf: " +
                                std::to_string(50000 - NdiConfig::kMaxComplaints) + " more bad lines skipped");
    ExpectPrintableLines(NdiConfig::kMaxComplaints + 1);
}

TEST_F(HostileConfig, HostsSubnetsAndDevicesAreBoundedWithOneLineEach)
{
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "host = 127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1) + "\n";
    for (int i = 0; i < 20; ++i)
        text += "subnet = 10." + std::to_string(i) + ".0.0/16\n";
    // Each device stands in the file twice. The message below says 100 and not 200, so repeats are
    // dropped before the count.
    for (int i = 0; i < 100; ++i)
        text += "serial = /dev/pts/" + std::to_string(i) + "\nserial = /dev/pts/" + std::to_string(i) + "\n";
    const std::string path = Write("many.conf", text);
    const NdiConfig config = NdiConfig::Load(path);
    ASSERT_EQ(config.hosts.size(), NdiConfig::kMaxHosts);
    EXPECT_EQ(config.hosts.front(), Ip("127.1.0.1"));
    EXPECT_EQ(config.subnets.size(), NdiConfig::kMaxSubnets);
    ASSERT_EQ(config.serialDevices.size(), NdiConfig::kMaxSerialDevices);
    EXPECT_EQ(config.serialDevices[1], "/dev/pts/1") << "a device named twice is kept once";
    const std::string name = "NDI configuration " + path + ": ";
    // The limits are written out here but taken from the constants above, so a changed constant
    // needs a new text as well.
    EXPECT_EQ(m_log, (std::vector<std::string>{
                         name + "10000 hosts listed, the first 256 kept",
                         name + "20 subnets listed, the first 16 kept",
                         name + "100 serial devices listed, the first 64 kept",
                     }));
}

TEST_F(HostileConfig, AnUnchangedFileIsParsedOnceAndAChangedOneAgain)
{
    const std::string path = Write("studio.conf", "host = 10.1.2.3\nbogus\n");
    EXPECT_EQ(NdiConfig::Load(path).hosts, (std::vector<uint32_t>{Ip("10.1.2.3")}));
    // The second Load returns the same hosts, but the log stays at one line: the bad line is not
    // parsed again while the file is unchanged.
    EXPECT_EQ(NdiConfig::Load(path).hosts, (std::vector<uint32_t>{Ip("10.1.2.3")}));
    EXPECT_EQ(m_log.size(), 1u) << "its complaint once";
    // The new text is longer than the old one, so the two versions differ in size even if they
    // were written within one tick of the file's timestamp.
    Write("studio.conf", "host = 10.1.2.4\nhost = 10.1.2.5\nbogus\n");
    EXPECT_EQ(NdiConfig::Load(path).hosts, (std::vector<uint32_t>{Ip("10.1.2.4"), Ip("10.1.2.5")}));
    EXPECT_EQ(m_log.size(), 2u);
}

} // namespace
