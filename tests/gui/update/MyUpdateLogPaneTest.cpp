/*
 * Appends lines to the update log and checks the time stamp, the text and the colour that each
 * gets. The parameterised test runs once per LineCase on a fresh frame and pane from the fixture,
 * and a last test checks the pane's fixed look. The cases show the colour rule: "ERR" wins over
 * "TX" wherever it stands, the search minds upper and lower case, and other text is white.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/regex.h>

#include "Layout/Update/MyUpdateLogPane.h"
#include "support/GuiHarness.h"

namespace {
struct LineCase
{
    const char* text;
    wxColour colour;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

const wxColour kOrangeRed(255, 69, 0);
const wxColour kCyan(0, 255, 255);
const wxColour kWhite(255, 255, 255);

class UpdateLogPane : public testing::TestWithParam<LineCase>
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "update log", wxDefaultPosition, wxSize(600, 300));
        pane = new MyUpdateLogPane(frame);
        frame->Show();
        gui::PumpPending();
    }
    void TearDown() override
    {
        frame->Destroy();
        gui::PumpPending();
    }
    wxFrame* frame = nullptr;
    MyUpdateLogPane* pane = nullptr;
};
}

TEST_P(UpdateLogPane, LineHasTimeStampTextAndColour)
{
    const LineCase& c = GetParam();
    pane->AppendLog("RS232C selected.");
    // An earlier line is already there, so the test also shows that appending starts at the end
    // and keeps the lines apart.
    const long start = pane->GetLastPosition();
    pane->AppendLog(c.text);

    const wxString line = pane->GetRange(start, pane->GetLastPosition());
    wxRegEx format("^\\[[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\] (.*)\n$", wxRE_ADVANCED);
    ASSERT_TRUE(format.Matches(line)) << line;
    EXPECT_EQ(format.GetMatch(line, 1), c.text);
    wxTextAttr style;
    // This position lies within the time stamp, so the stamp must have the line's colour too.
    ASSERT_TRUE(pane->GetStyle(start + 1, style));
    EXPECT_EQ(style.GetTextColour(), c.colour) << style.GetTextColour().GetAsString();
    // The newline is at the last position minus 1, so minus 2 is the last character before it. For
    // the empty text that is the space behind the stamp.
    ASSERT_TRUE(pane->GetStyle(pane->GetLastPosition() - 2 > start ? pane->GetLastPosition() - 2 : start, style));
    EXPECT_EQ(style.GetTextColour(), c.colour);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateLogPane,
    testing::Values(LineCase{"RS422 selected.", kWhite}, LineCase{"ERR: Fail to write.", kOrangeRed},
                    LineCase{"TX block", kCyan}, LineCase{"ERR and TX in one line", kOrangeRed},
                    LineCase{"TX then ERR", kOrangeRed}, LineCase{"Err and tx in lower case", kWhite},
                    LineCase{"Send a packet: 3", kWhite}, LineCase{"  1/2 [50.00]", kWhite},
                    LineCase{"", kWhite}));

TEST(UpdateLogPaneLook, DarkMultiLineRichAndTallEnough)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "update log");
    auto* pane = new MyUpdateLogPane(frame);
    EXPECT_EQ(pane->GetBackgroundColour(), wxColour(36, 36, 36));
    EXPECT_TRUE(pane->IsMultiLine());
    EXPECT_TRUE(pane->HasFlag(wxTE_RICH2));
    EXPECT_GE(pane->GetMinSize().GetHeight(), 140);
    EXPECT_TRUE(pane->GetValue().empty());
    frame->Show();
    for (const char* text : {"RS232C selected.", "TX: 81 01 14 08 01 ff ", "ERR: Fail to write.", "  1/2 [50.00]"})
        pane->AppendLog(text);
    gui::PumpPending();
    gui::SaveScreenshot(frame, "update-log-pane");
    frame->Destroy();
    gui::PumpPending();
}
