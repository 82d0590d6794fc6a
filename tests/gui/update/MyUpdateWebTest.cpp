/*
 * Tests the login page of the web update without the dialog around it. The page sits in a frame
 * that records the events it sends up, and talks to an HTTP recorder on loopback. A test sets the
 * target, starts a login request or a click on Login, and pumps events until the result is
 * recorded. The colour log is checked beside the events, because a refused login shows up there
 * and sends no event.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/socket.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Common/Events.h"
#include "Layout/Update/MyUpdateWeb.h"
#include "support/GuiHarness.h"
#include "support/RecordingLog.h"
#include "support/update/HttpRecorder.h"
#include "support/update/RecordingClock.h"

namespace {
const std::string kWelcome = "HTTP/1.0 200 OK\r\n\r\n<html>welcome</html>";
// The status is 200 here as well, so the page has to tell a refused login from an accepted one by
// the body, which holds the login form again.
const std::string kLoginAgain = "HTTP/1.0 200 OK\r\n\r\n<form action=\"/checklogin.cgi\">";

// The dialog's page book in miniature: the sink that records the page's events.
class Sink : public wxFrame
{
public:
    Sink() : wxFrame(nullptr, wxID_ANY, "web page", wxDefaultPosition, wxSize(700, 400))
    {
        // Notes the type in the order of arrival. Command events travel from the page up to its
        // parent, which is why the frame can bind them.
        const auto record = [this](wxCommandEvent& e) { events.push_back(e.GetEventType()); };
        Bind(MYEVT_WEB_SHOW_LOGIN, record);
        Bind(MYEVT_WEB_REQUEST_FAILED, record);
        Bind(MYEVT_WEB_LOGGED_IN, record);
    }
    std::vector<wxEventType> events;
};

class UpdateWeb : public testing::Test
{
protected:
    // The page gets the recording clock, and its client a limit of 3000 ms, which is shorter than
    // the 5 s that GotEvent waits, so a timeout could still be reported in time.
    void SetUp() override
    {
        if (!wxSocketBase::IsInitialized())
            wxSocketBase::Initialize();
        sink = new Sink;
        page = new MyUpdateWeb(sink, wxID_ANY, wxDefaultPosition, wxDefaultSize, clock);
        page->Client().SetTimeout(3000);
        sink->Show();
        gui::PumpPending();
    }
    void TearDown() override
    {
        sink->Destroy();
        gui::PumpPending();
    }
    template <typename T>
    T* Find(const wxString& label)
    {
        // Type and label are both needed, because the heading and the button are both labelled
        // "Login". Returns null when no child matches.
        for (wxWindow* child : page->GetChildren())
            if (auto* w = dynamic_cast<T*>(child); w && w->GetLabel() == label)
                return w;
        return nullptr;
    }
    void ClickLogin()
    {
        wxButton* login = Find<wxButton>("Login");
        ASSERT_NE(login, nullptr);
        // The click is handed to the button as an event, so the test needs neither the mouse nor
        // the focus.
        wxCommandEvent click(wxEVT_BUTTON, login->GetId());
        click.SetEventObject(login);
        login->ProcessWindowEvent(click);
    }
    std::vector<wxTextCtrl*> Fields()
    {
        std::vector<wxTextCtrl*> fields;
        for (wxWindow* child : page->GetChildren())
            if (auto* t = dynamic_cast<wxTextCtrl*>(child))
                fields.push_back(t);
        return fields;
    }
    bool GotEvent(wxEventType type)
    {
        // Waits for the first event and then compares the whole list, so another type or a second
        // event recorded by then fails as well.
        return gui::PumpUntil([&] { return !sink->events.empty(); }, std::chrono::seconds(5)) &&
               sink->events == std::vector<wxEventType>{type};
    }

    RecordingLog colourLog;
    RecordingClock clock;
    Sink* sink = nullptr;
    MyUpdateWeb* page = nullptr;
};
}

TEST_F(UpdateWeb, BuiltAsTheLoginPage)
{
    EXPECT_EQ(page->GetName(), "MyWebPanel");
    EXPECT_EQ(page->GetBackgroundColour(), wxColour(255, 255, 255));
    ASSERT_NE(Find<wxStaticText>("Login"), nullptr);
    EXPECT_EQ(Find<wxStaticText>("Login")->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(Find<wxStaticText>("Enter user ID and password:"), nullptr);
    EXPECT_NE(Find<wxStaticText>("User ID"), nullptr);
    EXPECT_NE(Find<wxStaticText>("Password"), nullptr);
    const auto fields = Fields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_FALSE(fields[0]->HasFlag(wxTE_PASSWORD));
    EXPECT_TRUE(fields[1]->HasFlag(wxTE_PASSWORD));
    gui::SaveScreenshot(sink, "update-web-login");
}

TEST_F(UpdateWeb, ShowLoginHidesTheControlsButNotTheStatus)
{
    page->ShowLogin(false, "Wait...");
    EXPECT_NE(Find<wxStaticText>("Wait..."), nullptr);
    EXPECT_TRUE(Find<wxStaticText>("Wait...")->IsShown());
    EXPECT_FALSE(Find<wxButton>("Login")->IsShown());
    EXPECT_FALSE(Fields()[1]->IsShown());
    page->ShowLogin(true, "");
    // An empty text leaves the earlier status in place, while the controls come back.
    EXPECT_NE(Find<wxStaticText>("Wait..."), nullptr);
    EXPECT_TRUE(Find<wxButton>("Login")->IsShown());
    EXPECT_TRUE(Fields()[0]->IsShown());
}

TEST_F(UpdateWeb, RequestThatReachesTheServerAsksForTheLogin)
{
    HttpRecorder server(HttpRecorder::AnswerHead(kWelcome));
    page->SetTarget("127.0.0.1", "/tmp/fw.bin", server.Port());
    EXPECT_TRUE(page->RequestLogin());
    EXPECT_TRUE(GotEvent(MYEVT_WEB_SHOW_LOGIN));
    EXPECT_TRUE(colourLog.Lines().empty());
}

TEST_F(UpdateWeb, RequestWithoutAServerFails)
{
    // The recorder takes a free port and gives it back at the end of the block, which leaves a
    // port number with no listener.
    unsigned short closedPort;
    {
        HttpRecorder gone([](size_t, const std::string&) { return HttpRecorder::Action{}; });
        closedPort = gone.Port();
    }
    page->SetTarget("127.0.0.1", "/tmp/fw.bin", closedPort);
    EXPECT_FALSE(page->RequestLogin());
    EXPECT_TRUE(GotEvent(MYEVT_WEB_REQUEST_FAILED));
    EXPECT_EQ(colourLog.Lines(), (std::vector<wxString>{"ERR: Conenction failed for requesting login.",
                                                        "ERR: Connection failed."}));
}

TEST_F(UpdateWeb, AcceptedLoginIsAnnouncedAndThePasswordStaysOutOfTheLog)
{
    HttpRecorder server(HttpRecorder::AnswerHead(kWelcome));
    page->SetTarget("127.0.0.1", "/tmp/fw.bin", server.Port());
    Fields()[0]->ChangeValue("admin");
    Fields()[1]->ChangeValue("hunter 2&");
    ClickLogin();
    EXPECT_TRUE(GotEvent(MYEVT_WEB_LOGGED_IN));
    ASSERT_TRUE(server.WaitForEnded(1, 10000));
    // The space is sent as + and the & as %26; a bare & would end the password field early.
    EXPECT_NE(server.Connections()[0].find("username=admin&password=hunter+2%26&login=Login\n"),
              std::string::npos);
    const auto lines = colourLog.Lines();
    // Looks for the part of the password that encoding leaves unchanged, so that both the plain
    // and the encoded form would be found.
    for (const wxString& line : lines)
        EXPECT_EQ(line.Find("hunter"), wxNOT_FOUND) << line;
    // The logged request, a log line for each of its lines.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "username=admin&password=<left out>&login=Login"), 1);
}

TEST_F(UpdateWeb, RefusedLoginIsLoggedAndNotAnnounced)
{
    HttpRecorder server(HttpRecorder::AnswerHead(kLoginAgain));
    page->SetTarget("127.0.0.1", "/tmp/fw.bin", server.Port());
    Fields()[0]->ChangeValue("admin");
    Fields()[1]->ChangeValue("wrong");
    ClickLogin();
    // No event is expected, so the full 300 ms pass here, which also gives the server's answer
    // time to be handled and logged.
    EXPECT_FALSE(gui::PumpUntil([&] { return !sink->events.empty(); }, std::chrono::milliseconds(300)));
    const auto lines = colourLog.Lines();
    // The six lines of the logged request come first.
    ASSERT_EQ(lines.size(), 8u);
    // Indexes 0 to 5 are the request, so the two messages about the refusal stand at 6 and 7.
    EXPECT_EQ(lines[0], "POST /checklogin.cgi HTTP/1.0");
    EXPECT_EQ(lines[6], "Check the User ID and Password.");
    EXPECT_EQ(lines[7], "ERR: Login failed.");
}
