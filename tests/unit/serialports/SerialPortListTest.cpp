// The port list over a made-up /sys/class/tty and /dev, and with
// pseudo-terminals registered as ports.
#include <gtest/gtest.h>

#include <wx/arrstr.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <pty.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "Platform/Ndi/NdiConfig.h"
#include "Platform/Serial/SerialPort.h"
#include "Platform/SerialPorts/SerialPortList.h"
#include "support/serial/PtyPair.h"
#include "support/RecordingLog.h"

namespace {

// A sysfs tty class folder and a device folder in a fresh temporary folder.
class FakeTtyTree
{
public:
    FakeTtyTree()
    {
        char pattern[] = "/tmp/veldran-tty-XXXXXX";
        m_root = mkdtemp(pattern);
        mkdir(Sys().c_str(), 0755);
        mkdir(Dev().c_str(), 0755);
    }
    ~FakeTtyTree() { std::system(("rm -rf " + m_root).c_str()); }

    std::string Sys() const { return m_root + "/sys"; }
    std::string Dev() const { return m_root + "/dev"; }

    // A tty class entry; withDevice gives it the "device" link; uartType, when
    // not negative, is written to its "type" file; withNode makes /dev/<name>.
    void Add(const std::string& name, bool withDevice, int uartType, bool withNode)
    {
        const std::string dir = Sys() + "/" + name;
        mkdir(dir.c_str(), 0755);
        if (withDevice)
            mkdir((dir + "/device").c_str(), 0755);
        if (uartType >= 0)
            std::ofstream(dir + "/type") << uartType << "\n";
        if (withNode)
            Plug(name);
    }
    void Plug(const std::string& name) { std::ofstream(Dev() + "/" + name); }
    std::string Root() const { return m_root; }
    void Unplug(const std::string& name) { unlink((Dev() + "/" + name).c_str()); }

private:
    std::string m_root;
};

std::vector<std::string> Entries(const wxArrayString& ports)
{
    std::vector<std::string> out;
    for (const wxString& port : ports)
        out.push_back(port.ToStdString());
    return out;
}

TEST(SerialPortList, ListsUsbAcmAndPresentUartsWithADevice)
{
    FakeTtyTree tree;
    tree.Add("ttyUSB0", true, -1, true);
    tree.Add("ttyACM1", true, -1, true);
    tree.Add("ttyS0", true, 4, true);
    tree.Add("ttyS1", true, 0, true);    // 8250 slot without a UART
    tree.Add("ttyS10", true, 4, true);
    tree.Add("ttyS2", true, 4, true);
    tree.Add("ttyAMA0", true, -1, true);
    tree.Add("ttyUSB1", false, -1, true); // no device behind it
    tree.Add("ttyUSB2", true, -1, false); // no node
    tree.Add("tty1", true, -1, true);     // a console
    tree.Add("ptmx", false, -1, true);

    wxArrayString ports;
    EnumerateSerialPorts(ports, tree.Sys(), tree.Dev());
    const std::vector<std::string> expected = {"COM1:ttyACM1", "COM2:ttyAMA0", "COM3:ttyS0",
                                               "COM4:ttyS2",   "COM5:ttyS10",  "COM6:ttyUSB0"};
    EXPECT_EQ(Entries(ports), expected);
    EXPECT_EQ(SerialPort::DevicePath(6), tree.Dev() + "/ttyUSB0");
}

TEST(SerialPortList, NumbersStayFixedForTheRun)
{
    FakeTtyTree tree;
    tree.Add("ttyUSB0", true, -1, true);
    tree.Add("ttyUSB1", true, -1, true);
    wxArrayString ports;
    EnumerateSerialPorts(ports, tree.Sys(), tree.Dev());
    ASSERT_EQ(Entries(ports), (std::vector<std::string>{"COM1:ttyUSB0", "COM2:ttyUSB1"}));

    // ttyUSB0 unplugged: it leaves the list but keeps its number; a new
    // adapter does not take it, and ttyUSB0 plugged in again comes back under it.
    tree.Unplug("ttyUSB0");
    EnumerateSerialPorts(ports, tree.Sys(), tree.Dev());
    EXPECT_EQ(Entries(ports), (std::vector<std::string>{"COM2:ttyUSB1"}));
    tree.Add("ttyACM0", true, -1, true);
    tree.Plug("ttyUSB0");
    EnumerateSerialPorts(ports, tree.Sys(), tree.Dev());
    EXPECT_EQ(Entries(ports), (std::vector<std::string>{"COM1:ttyUSB0", "COM2:ttyUSB1", "COM3:ttyACM0"}));
}

TEST(SerialPortList, RegisteredPseudoTerminalIsListedUnderItsNumber)
{
    FakeTtyTree tree;
    tree.Add("ttyUSB0", true, -1, true);
    PtyPair pty(3);
    ASSERT_EQ(pty.SlavePath().rfind("/dev/", 0), 0u);
    SerialPort::RegisterDevice(1, pty.SlavePath());
    wxArrayString ports;
    EnumerateSerialPorts(ports, tree.Sys(), tree.Dev());
    const std::string device = pty.SlavePath().substr(5);
    EXPECT_EQ(Entries(ports), (std::vector<std::string>{"COM1:" + device, "COM2:ttyUSB0", "COM3:" + device}));
}

TEST(SerialPortList, EmptyListIsLogged)
{
    FakeTtyTree tree;
    tree.Add("tty1", true, -1, true);
    RecordingLog log;
    wxArrayString ports;
    ports.Add("stale");
    EnumerateSerialPorts(ports, tree.Sys(), tree.Dev());
    EXPECT_TRUE(ports.empty());
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{"No serial ports were found."}));
}

TEST(SerialPortList, MachineListHoldsOnlyDevicesThatExist)
{
    PtyPair pty(7);
    wxArrayString ports;
    EnumerateSerialPorts(ports);
    EXPECT_NE(ports.Index("COM7:" + pty.SlavePath().substr(5)), wxNOT_FOUND);
    for (const wxString& port : ports)
    {
        const std::string path = "/dev/" + port.AfterFirst(':').ToStdString();
        struct stat st;
        EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    }
}

// A pseudo-terminal that nobody has registered, as socat or a serial bridge makes one.
class UnregisteredPty
{
public:
    UnregisteredPty()
    {
        char name[128] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) == 0)
            m_path = name;
    }
    ~UnregisteredPty()
    {
        close(m_slave);
        close(m_master);
    }
    const std::string& Path() const { return m_path; }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_path;
};

// The operator's configuration file names three devices: only the terminal is offered.
class ConfiguredPorts : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_pty.Path().empty());
        m_missing = m_tree.Root() + "/dev/ttyGONE";
        m_regular = m_tree.Root() + "/plain-file";
        std::ofstream(m_regular) << "not a terminal\n";
        m_config = m_tree.Root() + "/ndi.conf";
        std::ofstream(m_config) << "host = 10.77.201.2\n"
                                << "serial = " << m_pty.Path() << "\n"
                                << "serial = " << m_missing << "\n"
                                << "serial = " << m_regular << "\n";
        setenv("VELDRAN_NDI_CONFIG", m_config.c_str(), 1);
    }
    void TearDown() override { unsetenv("VELDRAN_NDI_CONFIG"); }

    FakeTtyTree m_tree;
    UnregisteredPty m_pty;
    std::string m_missing, m_regular, m_config;
};

TEST_F(ConfiguredPorts, OnlyThePseudoTerminalIsOfferedUnderTheNextFreeNumber)
{
    m_tree.Add("ttyUSB0", true, -1, true);
    RecordingLog log;
    wxArrayString ports;
    EnumerateSerialPorts(ports, m_tree.Sys(), m_tree.Dev(), NdiConfig::Load(NdiConfig::DefaultPath()).serialDevices);
    EXPECT_EQ(Entries(ports), (std::vector<std::string>{"COM1:ttyUSB0", "COM2:" + m_pty.Path().substr(5)}));
    EXPECT_EQ(SerialPort::DevicePath(2), m_pty.Path());
    EXPECT_EQ(log.Lines(), (std::vector<wxString>{
                               "Serial port " + m_missing + " skipped: it does not exist.",
                               "Serial port " + m_regular + " skipped: it is not a terminal device.",
                           }));
    // The configured port opens like any other.
    EXPECT_NE(SerialPort::Open(2), nullptr);
}

TEST_F(ConfiguredPorts, TheMachineListOffersTheConfiguredTerminal)
{
    RecordingLog log;
    wxArrayString ports;
    EnumerateSerialPorts(ports);
    const wxString entry = ":" + m_pty.Path().substr(5);
    int offered = 0;
    for (const wxString& port : ports)
    {
        EXPECT_EQ(port.Find(m_missing), wxNOT_FOUND);
        EXPECT_EQ(port.Find("plain-file"), wxNOT_FOUND);
        if (port.EndsWith(entry))
            ++offered;
    }
    EXPECT_EQ(offered, 1) << "no entry ending in " << entry;
    EXPECT_EQ(log.Lines().size(), 2u);
}

// Device nodes of kinds that are no serial line, made in a temporary folder:
// each is told by its number and refused without being opened (no inotify
// open event), and a pseudo-terminal named twice is offered once.
TEST(SerialPortListKinds, OnlySerialLinesAreOpenedAndEachDeviceIsOfferedOnce)
{
    FakeTtyTree tree;
    UnregisteredPty pty;
    ASSERT_FALSE(pty.Path().empty());
    const struct { const char* name; unsigned int major, minor; } others[] = {
        {"ptmx", 5, 2}, {"tty", 5, 0}, {"console", 5, 1}, {"tty0", 4, 0}, {"null", 1, 3}, {"fuse", 10, 229},
    };
    std::vector<std::string> configured;
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    for (const auto& o : others)
    {
        const std::string node = tree.Root() + "/" + o.name;
        if (mknod(node.c_str(), S_IFCHR | 0600, makedev(o.major, o.minor)) != 0)
            GTEST_SKIP() << "making device nodes needs root";
        ASSERT_GE(inotify_add_watch(watch, node.c_str(), IN_OPEN), 0);
        configured.push_back(node);
    }
    const std::string twice = tree.Root() + "/ttyCAM";
    ASSERT_EQ(symlink(pty.Path().c_str(), twice.c_str()), 0);
    configured.push_back(pty.Path());
    configured.push_back(twice);
    configured.push_back("/dev/ptmx");
    configured.push_back("/dev/tty");

    RecordingLog log;
    wxArrayString ports;
    EnumerateSerialPorts(ports, tree.Sys(), tree.Dev(), configured);
    // Earlier tests' ports may still be listed: only what this test named counts.
    const auto offered = [&](const std::string& name) {
        return std::count_if(ports.begin(), ports.end(), [&](const wxString& p) { return p.AfterFirst(':') == name; });
    };
    EXPECT_EQ(offered(pty.Path().substr(5)), 1);
    for (const auto& o : others)
        EXPECT_EQ(offered(o.name), 0) << o.name;
    EXPECT_EQ(offered("ttyCAM"), 0);
    EXPECT_EQ(offered("ptmx"), 0);
    const size_t listed = ports.size();
    char events[4096];
    EXPECT_LE(read(watch, events, sizeof events), 0) << "a refused device was opened";
    close(watch);
    std::vector<wxString> expected;
    for (const std::string& path : configured)
        if (path != pty.Path() && path != twice)
            expected.push_back("Serial port " + path + " skipped: it is not a terminal device.");
    EXPECT_EQ(log.Lines(), expected);

    // The dialog lists the ports again at each opening: the complaints stay once.
    log.Clear();
    EnumerateSerialPorts(ports, tree.Sys(), tree.Dev(), configured);
    EXPECT_EQ(ports.size(), listed);
    EXPECT_TRUE(log.Lines().empty());
}

// The serial dialog opened by an ordinary user (this process's effective user
// set to nobody for the listing) while a configured line is ticked: the line,
// held exclusively, is listed as when it is free, without a complaint.
TEST(SerialPortListAsUser, AConfiguredLineThisProgramHoldsIsListedWithoutAComplaint)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "changing the effective user needs root";
    const struct { const char* name; bool held; } cases[] = {{"free line", false}, {"ticked line", true}};
    for (const auto& c : cases)
    {
        FakeTtyTree tree;
        ASSERT_EQ(chmod(tree.Root().c_str(), 0755), 0);
        UnregisteredPty pty;
        ASSERT_FALSE(pty.Path().empty());
        // The user may use the device, as a member of its group would.
        ASSERT_EQ(chmod(pty.Path().c_str(), 0666), 0);
        const std::string link = tree.Root() + "/ttyCAM";
        ASSERT_EQ(symlink(pty.Path().c_str(), link.c_str()), 0);
        wxArrayString ports;
        EnumerateSerialPorts(ports, tree.Sys(), tree.Dev(), {link});
        int com = 0;
        for (int n = 1; n <= 255 && com == 0; ++n)
            if (SerialPort::DevicePath(n) == link)
                com = n;
        ASSERT_NE(com, 0) << c.name;
        std::unique_ptr<SerialPort> line = c.held ? SerialPort::Open(com) : nullptr;
        ASSERT_EQ(line != nullptr, c.held) << c.name;

        RecordingLog log;
        ASSERT_EQ(seteuid(65534), 0);
        EnumerateSerialPorts(ports, tree.Sys(), tree.Dev(), {link});
        ASSERT_EQ(seteuid(0), 0);
        EXPECT_NE(ports.Index(wxString::Format("COM%d:ttyCAM", com)), wxNOT_FOUND) << c.name;
        EXPECT_EQ(log.Lines(), std::vector<wxString>{}) << c.name;
    }
}

} // namespace
