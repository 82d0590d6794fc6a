// The update dialog driven as the operator does, against real peers: the
// scripted loader and lrzsz's rb on pseudo-terminals, a UDP device and the
// byte-recording HTTP server on loopback, tftpd-hpa on loopback.
#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <numeric>
#include <thread>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/simplebook.h>
#include <wx/log.h>
#include <wx/socket.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Discovery/MyCameraSource.h"
#include "Layout/Update/MyUpdateDlg.h"
#include "Layout/Update/MyUpdateWeb.h"
#include "Update/MyUpdateWebClient.h"
#include "UpdateDialogDriver.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/RecordingLog.h"
#include "support/ChildProcess.h"
#include "support/update/HttpRecorder.h"
#include "support/update/PacedRelay.h"
#include "support/update/RecordingClock.h"
#include "support/update/ScriptedLoader.h"
#include "support/update/TestFiles.h"
#include "support/update/TftpdServer.h"
#include "support/update/UdpSocket.h"

using namespace updatetest;
using Bytes = std::vector<unsigned char>;

namespace {
// COM numbers given to the simulated serial peers. The dialog's port list shows such a peer as an
// entry that starts with "COM41:" or "COM42:".
constexpr int kCom = 41;
constexpr int kOtherCom = 42;
// The command the dialog must send before an RS232C transfer. The first byte carries the address,
// 0x81 unless the port names another one.
const Bytes kRs232Command{0x81, 0x01, 0x14, 0x08, 0x01, 0xFF};
// The datagram expected in Web and TFTP mode: eight leading bytes, then a command that differs
// from the serial one only in the 0x02 before its last byte.
const Bytes kIpDatagram{0x01, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x81, 0x01, 0x14, 0x08, 0x02, 0xFF};
const std::string kWelcome = "HTTP/1.0 200 OK\r\n\r\n<html>welcome</html>";
const std::string kDone = "HTTP/1.0 200 OK\r\n\r\n<html>done</html>";

// Returns the first entry that starts with the prefix, or an empty string when none does. The
// tests search by prefix because they fix the COM number but not the description behind the colon.
wxString Prefixed(const wxString& prefix, wxChoice* choice)
{
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        if (choice->GetString(i).StartsWith(prefix))
            return choice->GetString(i);
    return wxString();
}

// Finds the status line by its position: children are listed in the order they were created, and
// the first static text is taken. A static text created ahead of the status would be returned
// instead, and the label checks would read the wrong control.
wxStaticText* Status(MyUpdateWeb* page)
{
    for (wxWindow* child : page->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            return text;
    return nullptr;
}

// Index 0 is the user ID field and index 1 the password field, because children come in creation
// order. The upload test fills them by these indexes.
std::vector<wxTextCtrl*> LoginFields(MyUpdateWeb* page)
{
    std::vector<wxTextCtrl*> fields;
    for (wxWindow* child : page->GetChildren())
        if (auto* t = dynamic_cast<wxTextCtrl*>(child))
            fields.push_back(t);
    return fields;
}

// Takes the page's first button. A hidden button is found too, which lets the tests ask IsShown()
// before and after the login appears.
wxButton* LoginButton(MyUpdateWeb* page)
{
    for (wxWindow* child : page->GetChildren())
        if (auto* b = dynamic_cast<wxButton*>(child))
            return b;
    return nullptr;
}

// Shared ground of the dialog tests. A test starts its peers and puts their ports into endpoints,
// calls Make, drives the dialog inside RunModal, and then compares what the peers, the clock, the
// dialog's log and the colour log recorded. Peers and endpoints have to be ready before Make,
// which passes the endpoints to the dialog and sets up its ports.
class UpdateDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        // Sockets used from other threads need wxWidgets' socket layer initialised from the main
        // thread first. Initialize() counts its calls, so the check keeps repeated set-ups from
        // adding to the count.
        if (!wxSocketBase::IsInitialized())
            wxSocketBase::Initialize();
        parent = new widgettest::TestFrame(wxPoint(0, 0), wxSize(900, 700));
        parent->SetBackgroundColour(wxColour(128, 128, 128));
        widgettest::ShowOnScreen(parent);
        // Nothing of a test leaves loopback: the loader's host is ours, the
        // unused ports are closed ones.
        endpoints.loaderHost = "127.0.0.1";
        endpoints.httpPort = 9;
        endpoints.tftpPort = 9;
        // The update-mode datagram arrives at the test's own socket, where a test can read it or
        // show that none was sent.
        endpoints.commandPort = device.Port();
    }
    void TearDown() override
    {
        // The dialog goes before its parent: a frame deletes its child windows, so the other order
        // would leave the unique_ptr to delete the dialog a second time.
        dialog.reset();
        // Destroy() puts off the deletion of a top-level window, so the pending events are run
        // here to get rid of the frame before the next test.
        parent->Destroy();
        gui::PumpPending();
    }
    // Builds the dialog on the recording clock, which lets a test see its waits and act during
    // them. A null source leaves port and baud rate to the operator; a camera source fixes both
    // and disables the choices.
    MyUpdateDlg* Make(const MyCameraSource* source = nullptr, const wxString& title = "Update")
    {
        dialog = std::make_unique<MyUpdateDlg>(parent, -1, "Update a firmware.", wxDefaultPosition, wxDefaultSize,
                                               wxDEFAULT_DIALOG_STYLE, "dialogBox", clock);
        dialog->SetTitle(title);
        dialog->SetEndpoints(endpoints);
        dialog->InitSerial(source);
        return dialog.get();
    }
    // Writes the firmware into the test's temporary directory and returns the path, which the
    // tests hand to DialogAnswers as the operator's pick. A failed write fails the test but does
    // not stop it.
    wxString MakeFile(const Bytes& bytes, const std::string& name = "fw.bin")
    {
        const std::string path = dir.File(name);
        EXPECT_TRUE(WriteBytes(path, bytes));
        return wxString::FromUTF8(path);
    }
    void SelectPort(int com)
    {
        // The selection is read back afterwards, because for an absent port Prefixed gives an
        // empty string and the dialog would stay on some other entry.
        wxChoice* ports = dialog->GetPortChoice();
        ports->SetStringSelection(Prefixed(wxString::Format("COM%d:", com), ports));
        ASSERT_TRUE(ports->GetStringSelection().StartsWith(wxString::Format("COM%d:", com)));
    }
    // Web mode, the update-mode datagram to our device, the file, Request.
    void RequestInWebMode()
    {
        // Switching to Web fills the empty address field with the default address and makes it
        // editable, so the loopback address has to be set after this press.
        Press(dialog->GetModeButton(ID_UPDATE_WEB));
        dialog->GetIpText()->ChangeValue("127.0.0.1");
        ChooseFile(dialog.get());
        Press(dialog->GetUpdateButton());
    }
    // The Web page's exchange: GET, login, announcement, then chunk
    // connections until the one that ends with the tail.
    static HttpRecorder::Policy LoaderServer(const std::string& uploadAnswer = kDone)
    {
        // Connections count from 0: the GET, the login, the announcement, then the chunks from 3
        // onwards. The answer is captured by value because the returned policy outlives the
        // parameter.
        return [uploadAnswer](size_t connection, const std::string& received) {
            // The upload is answered when the bytes of a chunk connection end in the four-byte
            // tail. The size check keeps the subtraction from wrapping on shorter input; with 10
            // bytes received, the comparison starts at offset 6.
            if (connection >= 3 && received.size() >= 4 && received.compare(received.size() - 4, 4, "\r\n--") == 0)
                return HttpRecorder::Action{HttpRecorder::Reply::AnswerAndClose, uploadAnswer};
            // An empty line, written with bare newlines, completes the GET and the login. The
            // announcement, connection 2, matches neither condition and is given the default
            // action.
            if (connection < 2 && received.find("\n\n") != std::string::npos)
                return HttpRecorder::Action{HttpRecorder::Reply::AnswerAndClose, kWelcome};
            return HttpRecorder::Action{};
        };
    }

    RecordingLog colourLog;
    // Waits pass for real up to 100 ms so the peers' threads get their turn.
    RecordingClock clock{100};
    TempDir dir;
    UdpSocket device;
    // A test changes the ports in here before it calls Make; a later change would not be passed on
    // by the fixture.
    UpdateEndpoints endpoints;
    // Belongs to wxWidgets, so it is ended with Destroy() and not deleted.
    widgettest::TestFrame* parent = nullptr;
    // Declared after clock, on which the dialog is built, so that it would go first even without
    // the reset in TearDown.
    std::unique_ptr<MyUpdateDlg> dialog;
};
} // namespace

TEST_F(UpdateDialog, FromTheToolBarItListsThePorts)
{
    // Both peers are started before Make so that their ports exist when the dialog fills its list.
    ScriptedLoader first(kCom);
    ScriptedLoader second(kOtherCom);
    Make();
    wxChoice* ports = dialog->GetPortChoice();
    const wxString a = Prefixed("COM41:", ports);
    const wxString b = Prefixed("COM42:", ports);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    // The two positions are compared with each other and not with fixed numbers, since the machine
    // may have serial ports of its own in the list.
    EXPECT_LT(ports->FindString(a), ports->FindString(b));
    EXPECT_EQ(ports->GetSelection(), 0);
    EXPECT_EQ(dialog->GetBaudChoice()->GetStringSelection(), "9600");
    EXPECT_TRUE(ports->IsEnabled());
    EXPECT_TRUE(dialog->GetBaudChoice()->IsEnabled());
    EXPECT_TRUE(dialog->GetIpText()->GetValue().empty());
    EXPECT_FALSE(dialog->GetIpText()->IsEditable());
    EXPECT_TRUE(dialog->GetModeButton(ID_UPDATE_RS232C)->GetValue());
    EXPECT_EQ(LogLines(dialog->GetLog()), (std::vector<LogLine>{{"RS232C selected.", kWhite}}));
    EXPECT_EQ(dialog->GetName(), "MyUpdateDlg");
    EXPECT_EQ(dialog->GetBook()->GetName(), "m_simpleBookDisplay");
    EXPECT_GE(dialog->GetClientSize().x, 500);
    EXPECT_GE(dialog->GetClientSize().y, 300);
    // The longest entry fits: the choice is not cut to "CO...".
    int longest = 0;
    // The widest entry is measured in pixels with the control's own font. The control must be
    // wider still, because it also draws a border and an arrow.
    for (unsigned i = 0; i < ports->GetCount(); ++i)
        longest = std::max(longest, ports->GetTextExtent(ports->GetString(i)).x);
    EXPECT_GT(ports->GetSize().x, longest);
}

TEST_F(UpdateDialog, ForACameraTheConnectionIsTheCamerasOwn)
{
    MyCameraSource camera;
    camera.m_type = CAMERA_TYPE_SERIAL;
    camera.m_address = camera.m_name = "COM3:82";
    camera.m_comPort = 3;
    camera.m_baudRate = 115200;
    Make(&camera, "Update COM3:82");
    // The part behind the colon is the camera's address, here 82. The RS422 test shows where it
    // ends up: as the first byte of the command.
    EXPECT_EQ(dialog->m_portSpec, "COM3:82");
    EXPECT_EQ(dialog->m_comPort, 3);
    EXPECT_EQ(dialog->m_baudRate, 115200);
    EXPECT_FALSE(dialog->GetPortChoice()->IsEnabled());
    EXPECT_FALSE(dialog->GetBaudChoice()->IsEnabled());
    // The choices are empty as well as disabled, because port and rate come from the source's
    // fields and there is nothing to pick.
    EXPECT_EQ(dialog->GetPortChoice()->GetCount(), 0u);
    EXPECT_EQ(dialog->GetBaudChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(LogLines(dialog->GetLog()), (std::vector<LogLine>{{"RS232C selected.", kWhite}}));
}

TEST_F(UpdateDialog, ModesSwitchTheFieldsTheButtonAndThePage)
{
    ScriptedLoader line(kCom);
    Make();
    DialogAnswers answers;
    RunModal(dialog.get(), [&] {
        gui::SaveScreenshot(dialog.get(), "update-dialog-rs232c");
        Press(dialog->GetModeButton(ID_UPDATE_WEB));
        // The tests fix m_mode as 0 for RS232C, 1 for RS422, 2 for TFTP, which has no button, and
        // 3 for Web.
        EXPECT_EQ(dialog->m_mode, 3);
        EXPECT_EQ(dialog->GetIpText()->GetValue(), DEFAULT_UPDATE_ADDRESS);
        EXPECT_TRUE(dialog->GetIpText()->IsEditable());
        EXPECT_FALSE(dialog->GetPortChoice()->IsEnabled());
        EXPECT_FALSE(dialog->GetBaudChoice()->IsEnabled());
        EXPECT_EQ(dialog->GetUpdateButton()->GetLabel(), "Request");
        EXPECT_EQ(dialog->GetBook()->GetSelection(), 1);
        EXPECT_EQ(Status(dialog->GetWebPanel())->GetLabel(), "Wait...");
        EXPECT_FALSE(LoginButton(dialog->GetWebPanel())->IsShown());
        gui::SaveScreenshot(dialog.get(), "update-dialog-web");

        Press(dialog->GetModeButton(ID_UPDATE_RS422));
        EXPECT_EQ(dialog->m_mode, 1);
        // Leaving Web mode locks the address field but keeps its text.
        EXPECT_EQ(dialog->GetIpText()->GetValue(), DEFAULT_UPDATE_ADDRESS);
        EXPECT_FALSE(dialog->GetIpText()->IsEditable());
        EXPECT_TRUE(dialog->GetPortChoice()->IsEnabled());
        EXPECT_EQ(dialog->GetUpdateButton()->GetLabel(), "Update");
        EXPECT_EQ(dialog->GetBook()->GetSelection(), 0);
        gui::SaveScreenshot(dialog.get(), "update-dialog-rs422");

        Press(dialog->GetModeButton(ID_UPDATE_RS232C));
        EXPECT_EQ(dialog->m_mode, 0);
        // The first line comes from setting up the dialog, the other three from the presses.
        // Switching modes adds to the log and does not clear it.
        EXPECT_EQ(LogLines(dialog->GetLog()),
                  (std::vector<LogLine>{{"RS232C selected.", kWhite},
                                        {"WEB selected.", kWhite},
                                        {"RS422 selected.", kWhite},
                                        {"RS232C selected.", kWhite}}));
    });
    // Choosing a mode must not send the update-mode command, so the device's socket is given 100
    // ms to show that nothing came.
    Bytes datagram;
    EXPECT_FALSE(device.Receive(datagram, 100)) << "nothing was sent";
}

TEST_F(UpdateDialog, UpdateWithoutAFileOnlyAsksForOne)
{
    ScriptedLoader line(kCom);
    Make();
    DialogAnswers answers;
    RunModal(dialog.get(), [&] {
        // Pressed twice to show that the refusal leaves the dialog idle and ready to ask again,
        // with nothing written to the port or the colour log.
        Press(dialog->GetUpdateButton());
        Press(dialog->GetUpdateButton());
    });
    EXPECT_EQ(answers.Boxes(), (std::vector<wxString>{"Please confirm the firmware file: ...",
                                                      "Please confirm the firmware file: ..."}));
    EXPECT_EQ(answers.Seen().back().title, "Message");
    EXPECT_EQ(dialog->m_state, MyUpdateDlg::STATE_IDLE);
    EXPECT_TRUE(colourLog.Lines().empty());
    EXPECT_TRUE(line.Events().empty());
}

TEST_F(UpdateDialog, Rs232cUpdateIntoTheLoader)
{
    ScriptedLoader loader(kCom);
    const Bytes firmware = PatternBytes(1500);
    Make();
    SelectPort(kCom);
    DialogAnswers answers(MakeFile(firmware));
    bool sawGuard = false;
    bool clicked = false;
    // The hook runs within the dialog's own waits, while the press of Update is still being
    // handled. That makes it the place to act as an operator who interferes with a running update.
    clock.onSleep = [&](int ms) {
        // The device's restart wait inside the update-mode command, before
        // the dialog is disabled: the operator clicks another connection
        // type, which must not switch the transfer.
        if (ms == 1000 && !clicked)
        {
            // Set before the press, so that another wait of 1000 ms reached while the press is
            // handled cannot click again.
            clicked = true;
            Press(dialog->GetModeButton(ID_UPDATE_WEB));
        }
        // The first pause of the transfer's handshake: the dialog is at work.
        if (ms != 100 || sawGuard)
            return;
        // Set first here too, since the presses that follow may lead to further waits of 100 ms.
        sawGuard = true;
        EXPECT_FALSE(dialog->IsEnabled());
        EXPECT_TRUE(dialog->IsWorking());
        // The pointer cannot start a second run; the close box is answered.
        Press(dialog->GetUpdateButton());
        dialog->Close();
    };
    RunModal(dialog.get(), [&] {
        ChooseFile(dialog.get());
        EXPECT_EQ(dialog->m_filePath, answers.path);
        EXPECT_EQ(dialog->GetPathText()->GetValue(), answers.path);
        // In the serial modes this press returns when the whole run is over, so the lines after it
        // see the dialog as the transfer left it.
        Press(dialog->GetUpdateButton());
        EXPECT_TRUE(dialog->IsEnabled());
        EXPECT_EQ(dialog->m_state, MyUpdateDlg::STATE_IDLE);
        // It still shows the connection the update ran on.
        EXPECT_EQ(dialog->m_mode, 0);
        EXPECT_TRUE(dialog->GetModeButton(ID_UPDATE_RS232C)->GetValue());
        EXPECT_FALSE(dialog->GetModeButton(ID_UPDATE_WEB)->GetValue());
        EXPECT_EQ(dialog->GetUpdateButton()->GetLabel(), "Update");
        Press(dialog->GetCloseButton());
        EXPECT_FALSE(dialog->IsModal());
    });
    // The checks inside the hook count for something only if the hook reached them, which these
    // two flags prove.
    EXPECT_TRUE(sawGuard);
    EXPECT_TRUE(clicked);

    const auto events = loader.Events();
    ASSERT_GE(events.size(), 7u);
    // The command arrives as one event and the '1' that wakes the loader as the next.
    EXPECT_EQ(events[0].bytes, kRs232Command);
    EXPECT_EQ(events[1].bytes, Bytes{'1'});
    // The device restarts for 3 s before its loader is woken.
    const std::vector<int> sleeps = clock.Sleeps();
    ASSERT_GE(sleeps.size(), 2u);
    EXPECT_EQ(sleeps[0], 1000);
    EXPECT_EQ(sleeps[1], 3000);
    // The received data may be longer than the file because the last block is filled up, so just
    // the first 1500 bytes are compared. The size is tested first to keep std::equal within the
    // data.
    EXPECT_TRUE(loader.DataFields().size() >= firmware.size() &&
                std::equal(firmware.begin(), firmware.end(), loader.DataFields().begin()));
    // The loader's ending: EOT, EOT and nothing after.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Read again after the pause, so that a late byte behind the second EOT would show up as the
    // last event.
    const auto all = loader.Events();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[all.size() - 2].bytes, Bytes{0x04});
    EXPECT_EQ(all.back().bytes, Bytes{0x04});
    int commands = 0;
    // IsVisca() adds 1 for a command. Had the press of Update during the run been accepted, the
    // sum would be 2.
    for (const auto& e : all)
        commands += e.IsVisca();
    EXPECT_EQ(commands, 1) << "one run only";

    // "RS232C selected." is gone because the log is cleared before a transfer. The 1500 bytes take
    // two blocks, so the progress reads 1/2 = 50.00 and 2/2 = 100.00.
    EXPECT_EQ(LogLines(dialog->GetLog()), (std::vector<LogLine>{{"  1/2 [50.00]", kWhite},
                                                                {"  2/2 [100.00]", kWhite},
                                                                {"The update succeeded.", kWhite}}));
    const auto lines = colourLog.Lines();
    EXPECT_EQ(lines.front(), "TX: 81 01 14 08 01 ff ");
    // This is the answer to the close attempt made during the run; the last line, "Close", comes
    // from the close button pressed after it.
    EXPECT_TRUE(colourLog.Contains("Still working"));
    EXPECT_TRUE(colourLog.Contains("The update succeeded."));
    EXPECT_EQ(lines.back(), "Close");
}

TEST_F(UpdateDialog, Rs232cUpdateIntoRb)
{
    // rb drops what waits on its line when it starts, so it is started once
    // the loader's wake-up is through, as a device's loader would come up.
    PacedRelay line(kCom, 0, std::chrono::milliseconds(10));
    TempDir received;
    const Bytes firmware = PatternBytes(5000);
    Make();
    SelectPort(kCom);
    DialogAnswers answers(MakeFile(firmware));
    ChildProcess rb;
    // Both flags are atomic because the starter thread and the test's thread share them.
    std::atomic<bool> started{false};
    std::atomic<bool> stop{false};
    // This thread is held by the press of Update for the whole run, so a second thread has to
    // watch the relay and start rb in the middle of it.
    std::thread starter([&] {
        while (!stop)
        {
            const auto delivered = line.DeliveredToB();
            // The command fills indexes 0 to 5, so the wake-up byte is at index 6. The size is
            // checked first, as there may be no seventh byte yet.
            if (delivered.size() > kRs232Command.size() && delivered[kRs232Command.size()].byte == '1')
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (stop)
            return;
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
        // process.
        const int endB = open(line.SideB().c_str(), O_RDWR | O_NOCTTY);
        started = endB >= 0 && rb.Start({"rb", "--ymodem", "-U", "-q"}, received.Path(), endB, endB);
        // The test's own descriptor is closed once rb has been started; left open, it would hold
        // side B open beyond rb's end.
        if (endB >= 0)
            close(endB);
    });
    RunModal(dialog.get(), [&] {
        ChooseFile(dialog.get());
        Press(dialog->GetUpdateButton());
    });
    // Ends the polling if the wake-up byte was not delivered; otherwise the join would wait for
    // ever.
    stop = true;
    // Joined before the assertion, because a failed ASSERT leaves the test and destroying a
    // joinable std::thread terminates the program.
    starter.join();
    ASSERT_TRUE(started);
    const auto delivered = line.DeliveredToB();
    Bytes command;
    for (std::size_t i = 0; i < kRs232Command.size() && i < delivered.size(); ++i)
        command.push_back(delivered[i].byte);
    EXPECT_EQ(command, kRs232Command);
    // The sender stops after its EOTs, as the scripted loader's test shows, while a YMODEM
    // receiver still expects another file header. Hanging up the line ends that wait before rb is
    // waited for.
    line.HangUpB();
    EXPECT_GE(rb.Wait(10000), 0);
    // The picked file is called fw.bin, so the name rb stores under is not taken from its path.
    // 5000 is no multiple of a block size, so the equality also shows that the filling of the last
    // block was cut off.
    EXPECT_TRUE(ReadBytes(received.File("firmware.bin")) == firmware);
    ASSERT_FALSE(LogLines(dialog->GetLog()).empty());
    EXPECT_EQ(LogLines(dialog->GetLog()).back(), (LogLine{"The update succeeded.", kWhite}));
}

TEST_F(UpdateDialog, FailedUpdateSaysWhyInTheDialog)
{
    // The device takes the update-mode command; its loader never asks for the file.
    ScriptedLoader line(kCom, [](int) { return Bytes{}; });
    Make();
    SelectPort(kCom);
    DialogAnswers answers(MakeFile(PatternBytes(100)));
    RunModal(dialog.get(), [&] {
        ChooseFile(dialog.get());
        Press(dialog->GetUpdateButton());
        gui::SaveScreenshot(dialog.get(), "update-dialog-no-receiver");
    });
    // Ten tries, numbered 0 to 9, and then one error. The whole log is compared, so an extra try
    // or a leftover line would fail the test.
    std::vector<LogLine> expected;
    for (int i = 0; i < 10; ++i)
        expected.push_back({wxString::Format("Retry... %d", i), kWhite});
    expected.push_back({"ERR: Fail to read. ", kOrangeRed});
    EXPECT_EQ(LogLines(dialog->GetLog()), expected);
    EXPECT_TRUE(colourLog.Contains("ERR: Fail to read. "));
}

TEST_F(UpdateDialog, Rs422ForACameraUsesItsAddressByte)
{
    ScriptedLoader loader(kCom);
    MyCameraSource camera;
    camera.m_type = CAMERA_TYPE_SERIAL;
    camera.m_address = camera.m_name = "COM41:83";
    camera.m_comPort = kCom;
    camera.m_baudRate = 9600;
    Make(&camera, "Update COM41:83");
    DialogAnswers answers(MakeFile(PatternBytes(100)));
    RunModal(dialog.get(), [&] {
        Press(dialog->GetModeButton(ID_UPDATE_RS422));
        ChooseFile(dialog.get());
        Press(dialog->GetUpdateButton());
    });
    ASSERT_FALSE(loader.Events().empty());
    // The address text 83 is read as hexadecimal and replaces the default 0x81. RS422 has 0x00
    // before the closing 0xFF where RS232C has 0x01.
    EXPECT_EQ(loader.Events()[0].bytes, (Bytes{0x83, 0x01, 0x14, 0x08, 0x00, 0xFF}));
    EXPECT_EQ(LogLines(dialog->GetLog()).back(), (LogLine{"The update succeeded.", kWhite}));
}

// One port entry with what must come of it: the number and address the dialog derives, the message
// boxes shown, and the exact lines of the colour log.
struct PortTextCase
{
    const char* name;
    const char* entry;
    int comPort;
    const char* portSpec;
    std::vector<wxString> boxes;
    std::vector<wxString> colourLog;
};

// Makes googletest print the case's name in a failure message in place of the struct's raw bytes.
void PrintTo(const PortTextCase& c, std::ostream* os)
{
    *os << c.name;
}

// A fixture of its own adds the parameter, so that the other dialog tests can stay plain TEST_F
// tests.
class UpdatePortText : public UpdateDialog, public testing::WithParamInterface<PortTextCase>
{
};

TEST_P(UpdatePortText, ParsedIntoPortAndAddress)
{
    const PortTextCase& c = GetParam();
    Make();
    // The entry is added by hand because no simulated port stands behind it.
    dialog->GetPortChoice()->Append(c.entry);
    dialog->GetPortChoice()->SetStringSelection(c.entry);
    DialogAnswers answers(MakeFile(PatternBytes(10)));
    RunModal(dialog.get(), [&] {
        ChooseFile(dialog.get());
        Press(dialog->GetUpdateButton());
        EXPECT_EQ(dialog->m_state, MyUpdateDlg::STATE_IDLE);
    });
    EXPECT_EQ(dialog->m_comPort, c.comPort);
    EXPECT_EQ(dialog->m_portSpec, c.portSpec);
    // The entry is kept word for word, while the port number and the spec are worked out from it.
    EXPECT_EQ(dialog->m_portText, c.entry);
    EXPECT_EQ(dialog->m_baudRate, 9600);
    EXPECT_EQ(answers.Boxes(), c.boxes);
    EXPECT_EQ(colourLog.Lines(), c.colourLog);
    // The run failed before the transfer: the log was not cleared, and says why below what it held.
    EXPECT_EQ(LogLines(dialog->GetLog()), (std::vector<LogLine>{{"RS232C selected.", kWhite},
                                                                {"ERR: Failed to reboot the device.", kOrangeRed}}));
}

// "COM12:Serial1" gives port 12 and, as Serial1 is no address, the default 81; opening the port
// then fails with a box. "ttyUSB0:x" has no COM number, gives port 0 and fails without a box. The
// lambda turns the names into test names, which may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Entries, UpdatePortText,
    testing::Values(PortTextCase{"UnknownPort12", "COM12:Serial1", 12, "COM12:81", {"Port connection Error."},
                                 {"ERR: The serial port is not opened.", "ERR: Failed to reboot the device."}},
                    PortTextCase{"NoComInTheText", "ttyUSB0:x", 0, "COM0:81", {},
                                 {"ERR: Failed to reboot the device."}}),
    [](const testing::TestParamInfo<PortTextCase>& info) { return info.param.name; });

TEST_F(UpdateDialog, WebRequestLoginAndUpload)
{
    HttpRecorder server(LoaderServer());
    endpoints.httpPort = server.Port();
    const Bytes firmware = PatternBytes(4000);
    Make();
    const wxString path = MakeFile(firmware);
    DialogAnswers answers(path);
    int guardedAt = 0;
    clock.onSleep = [&](int ms) {
        // The pause between the upload's announcement and its chunks.
        if (ms != 1000 || guardedAt)
            return;
        // Nonzero from here on, so a later pause of the same length does not repeat the presses.
        guardedAt = ms;
        EXPECT_TRUE(dialog->IsWorking());
        Press(dialog->GetUpdateButton());
        Press(dialog->GetCloseButton());
        EXPECT_TRUE(dialog->IsModal());
    };
    RunModal(dialog.get(), [&] {
        Press(dialog->GetModeButton(ID_UPDATE_WEB));
        // The update-mode datagram goes where the operator says; the loader is fixed.
        dialog->GetIpText()->ChangeValue("127.0.0.1");
        ChooseFile(dialog.get());
        Press(dialog->GetUpdateButton());
        MyUpdateWeb* page = dialog->GetWebPanel();
        ASSERT_TRUE(gui::PumpUntil([&] { return LoginButton(page)->IsShown(); }));
        EXPECT_EQ(Status(page)->GetLabel(), "Login");
        EXPECT_EQ(page->Host(), "127.0.0.1");
        gui::SaveScreenshot(dialog.get(), "update-dialog-web-login");
        LoginFields(page)[0]->ChangeValue("admin");
        LoginFields(page)[1]->ChangeValue("secret");
        Press(LoginButton(page));
        // The press of Login does not wait for the upload, so events are pumped until the status
        // tells its end.
        ASSERT_TRUE(gui::PumpUntil([&] { return Status(page)->GetLabel() == "Download completed."; }));
        EXPECT_FALSE(dialog->IsWorking());
        Press(dialog->GetCloseButton());
    });
    // Without this the test could pass although the checks in the hook had not run.
    EXPECT_EQ(guardedAt, 1000);

    Bytes datagram;
    ASSERT_TRUE(device.Receive(datagram, 1000));
    EXPECT_EQ(datagram, kIpDatagram);
    EXPECT_FALSE(device.Receive(datagram, 100)) << "the refused Request sent nothing";

    // Four is the least an upload can take: GET, login, announcement and one chunk connection.
    ASSERT_TRUE(server.WaitForEnded(4, 10000));
    auto connections = server.Connections();
    ASSERT_GE(connections.size(), 4u);
    // rfind with position 0 can match at the start alone, so this asks whether the request begins
    // with the text.
    EXPECT_EQ(connections[0].rfind("GET / HTTP/1.0\nHost: 127.0.0.1\n", 0), 0u);
    EXPECT_EQ(connections[1].rfind("POST /checklogin.cgi HTTP/1.0\n", 0), 0u);
    EXPECT_NE(connections[1].find("username=admin&password=secret&login=Login\n"), std::string::npos);
    EXPECT_EQ(connections[2].rfind("POST /upload.cgi HTTP/1.0\n", 0), 0u);
    // The number of chunk connections is left open, so their bytes are joined in the order of
    // connection and compared as one stream: part header, firmware, tail.
    const std::string body = std::accumulate(connections.begin() + 3, connections.end(), std::string());
    EXPECT_TRUE(body == MyUpdateWebClient::MakePartHeader(path) + std::string(firmware.begin(), firmware.end()) +
                            "\r\n--");

    const auto lines = colourLog.Lines();
    EXPECT_EQ(lines.front(), "[0] TX: 01 00 00 06 00 00 00 00 81 01 14 08 02 ff ");
    EXPECT_TRUE(colourLog.Contains("Update is doing."));
    EXPECT_TRUE(colourLog.Contains("Still working"));
    EXPECT_TRUE(colourLog.Contains("Download completed."));
    EXPECT_EQ(lines.back(), "Close");
}

TEST_F(UpdateDialog, WebUploadRefusedByTheLoaderIsAFailure)
{
    // Just the upload gets this answer; the GET and the login still get the welcome page, so the
    // test reaches the upload.
    HttpRecorder server(LoaderServer("HTTP/1.0 500 Internal Server Error\r\n\r\n"));
    endpoints.httpPort = server.Port();
    Make();
    DialogAnswers answers(MakeFile(PatternBytes(2000)));
    RunModal(dialog.get(), [&] {
        RequestInWebMode();
        MyUpdateWeb* page = dialog->GetWebPanel();
        ASSERT_TRUE(gui::PumpUntil([&] { return LoginButton(page)->IsShown(); }));
        // The fields may stay empty, because the server's policy does not look at the user ID or
        // password.
        Press(LoginButton(page));
        // Waits for either ending, so that a wrong success fails at once in the check below and
        // not by running out of time.
        ASSERT_TRUE(gui::PumpUntil([&] {
            const wxString status = Status(page)->GetLabel();
            return status == "Upload failed." || status == "Download completed.";
        }));
        EXPECT_EQ(Status(page)->GetLabel(), "Upload failed.");
        EXPECT_FALSE(dialog->IsWorking());
    });
    EXPECT_TRUE(colourLog.Contains("Upload answer: HTTP/1.0 500 Internal Server Error"));
    EXPECT_TRUE(colourLog.Contains("ERR: The upload was refused."));
    EXPECT_FALSE(colourLog.Contains("Download completed."));
}

TEST_F(UpdateDialog, WebRequestWithoutAServerAsksToRetry)
{
    Make();
    DialogAnswers answers(MakeFile(PatternBytes(10)));
    RunModal(dialog.get(), [&] {
        // endpoints still has the closed port from SetUp, so the connection for the login page is
        // refused.
        RequestInWebMode();
        ASSERT_TRUE(gui::PumpUntil(
            [&] { return Status(dialog->GetWebPanel())->GetLabel() == "Error. Retry the Request."; }));
        EXPECT_FALSE(dialog->IsWorking());
    });
    EXPECT_TRUE(colourLog.Contains("ERR: Connection failed."));
}

TEST_F(UpdateDialog, WebStatusSaysHowTheCurrentRequestEnded)
{
    HttpRecorder server(HttpRecorder::AnswerHead(kWelcome));
    endpoints.httpPort = server.Port();
    Make();
    DialogAnswers answers(MakeFile(PatternBytes(10)));
    RunModal(dialog.get(), [&] {
        MyUpdateWeb* page = dialog->GetWebPanel();
        RequestInWebMode();
        ASSERT_TRUE(gui::PumpUntil([&] { return LoginButton(page)->IsShown(); }));
        EXPECT_EQ(Status(page)->GetLabel(), "Login");

        // The port stays as it was but nobody listens on it now. The second request must replace
        // the "Login" status and hide the button the first one brought up.
        server.StopListening();
        Press(dialog->GetUpdateButton());
        ASSERT_TRUE(gui::PumpUntil([&] { return Status(page)->GetLabel() == "Error. Retry the Request."; }));
        EXPECT_FALSE(LoginButton(page)->IsShown());

        // The operator empties the address field and asks again.
        wxTextCtrl* ip = dialog->GetIpText();
        Press(ip);
        widgettest::KeyDown(WXK_END);
        widgettest::KeyUp(WXK_END);
        for (size_t i = ip->GetValue().length(); i > 0; --i)
        {
            widgettest::KeyDown(WXK_BACK);
            widgettest::KeyUp(WXK_BACK);
        }
        ASSERT_TRUE(gui::PumpUntil([&] { return ip->GetValue().empty(); })) << ip->GetValue();
        Press(dialog->GetUpdateButton());
        ASSERT_TRUE(gui::PumpUntil([&] { return colourLog.Contains("ERR: Failed to reboot the device."); }));
        // The page's status may still be waiting in the event queue when the colour log has its
        // line, so the queue is run before the label is read.
        gui::PumpPending();
        // Nothing follows the colon because the address quoted is the empty one.
        EXPECT_EQ(Status(page)->GetLabel(), "Error. Invalid address: ");
        EXPECT_FALSE(LoginButton(page)->IsShown());
        EXPECT_FALSE(dialog->IsWorking());
        gui::SaveScreenshot(dialog.get(), "update-dialog-web-invalid-address");
    });
    EXPECT_TRUE(colourLog.Contains("Invalid address: "));
}

// The kernel refuses a datagram to the broadcast address of a socket not
// made for broadcasts: nothing leaves the machine. The page says what went
// wrong in words; the colour log keeps the socket's code.
TEST_F(UpdateDialog, WebStatusSaysInWordsWhyTheUpdateCommandWasNotSent)
{
    Make();
    DialogAnswers answers(MakeFile(PatternBytes(10)));
    RunModal(dialog.get(), [&] {
        MyUpdateWeb* page = dialog->GetWebPanel();
        Press(dialog->GetModeButton(ID_UPDATE_WEB));
        dialog->GetIpText()->ChangeValue("255.255.255.255");
        ChooseFile(dialog.get());
        Press(dialog->GetUpdateButton());
        ASSERT_TRUE(gui::PumpUntil([&] { return colourLog.Contains("ERR: Failed to reboot the device."); }));
        gui::PumpPending();
        // Refused for a broadcast, or for want of a route where loopback is all there is.
        const wxString prefix = "Error. The update command could not be sent to 255.255.255.255: ";
        const wxString status = Status(page)->GetLabel();
        // The expected words come from wxSysErrorMsgStr too, so the check holds in whatever
        // language the system reports its errors.
        EXPECT_TRUE(status == prefix + wxSysErrorMsgStr(EACCES) + "." ||
                    status == prefix + wxSysErrorMsgStr(ENETUNREACH) + ".")
            << status;
        EXPECT_FALSE(dialog->IsWorking());
    });
    // Exactly one line means that the failed send was not repeated.
    EXPECT_EQ(colourLog.Matching("Send error: ").size(), 1u);
}

TEST_F(UpdateDialog, HiddenTftpModeWritesTheFile)
{
    TftpdServer tftpd;
    ASSERT_TRUE(tftpd.Ready());
    endpoints.tftpPort = tftpd.Port();
    // In TFTP's standard blocks of 512 bytes, 1300 bytes are 512 + 512 + 276; a short block is
    // what ends such a transfer.
    const Bytes firmware = PatternBytes(1300);
    Make();
    DialogAnswers answers(MakeFile(firmware, "tftp.bin"));
    bool busyDuringTransfer = false;
    // The hook just notes the busy cursor during the run. The last two checks then show that it
    // was on in the middle and taken back at the end.
    clock.onSleep = [&](int ms) {
        // The sender's pause before its first packet.
        if (ms == 5000)
            busyDuringTransfer = wxIsBusy();
    };
    RunModal(dialog.get(), [&] {
        // No control offers the mode; its id still selects it.
        wxCommandEvent choose(wxEVT_RADIOBUTTON, ID_UPDATE_TFTP);
        // Runs the dialog's handler at once, without the event queue, so the mode can be checked
        // on the next line.
        dialog->ProcessWindowEvent(choose);
        EXPECT_EQ(dialog->m_mode, 2);
        EXPECT_TRUE(dialog->GetIpText()->IsEditable());
        dialog->GetIpText()->ChangeValue("127.0.0.1");
        ChooseFile(dialog.get());
        Press(dialog->GetUpdateButton());
    });
    Bytes datagram;
    ASSERT_TRUE(device.Receive(datagram, 1000));
    EXPECT_EQ(datagram, kIpDatagram);
    // Unlike the serial transfer, this one stores the file under the picked file's own name.
    EXPECT_TRUE(ReadBytes(tftpd.Stored("tftp.bin")) == firmware);
    EXPECT_EQ(LogLines(dialog->GetLog()).back(), (LogLine{"The update succeeded.", kWhite}));
    EXPECT_TRUE(busyDuringTransfer);
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(UpdateDialog, CloseOutsideARunEndsTheDialog)
{
    Make();
    DialogAnswers answers;
    RunModal(dialog.get(), [&] {
        dialog->Close();
        // Closing may leave work in the event queue, which is run before the dialog is asked
        // whether it is still modal.
        gui::PumpPending();
        EXPECT_FALSE(dialog->IsModal());
    });
    EXPECT_EQ(colourLog.Lines(), std::vector<wxString>{"Close"});
}
