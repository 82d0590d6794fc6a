// The main frame's colour log under the real pointer, wheel and keys:
// selecting and copying lines, following the end, the oldest lines going.
#include <wx/clipbrd.h>
#include <wx/image.h>
#include <wx/splitter.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "FrameFixture.h"
#include "Layout/Frame/MyColourLog.h"
#include "support/gui/WidgetTestSupport.h"

namespace {

class ColourLogTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        m_log = m_frame->GetLogControl();
        widgettest::FocusFrame(m_frame);
    }

    // Queues the lines "<prefix> <first>" .. and waits until the log holds the last.
    void Log(int count, const std::string& prefix = "line")
    {
        for (int i = 0; i < count; ++i, ++m_logged)
            m_frame->Log().QueueLogText(wxString::Format("%s %d", prefix, m_logged));
        const std::string last = wxString::Format("] %s %d", prefix, m_logged - 1).ToStdString();
        ASSERT_TRUE(gui::PumpUntil([&] {
            const ColourLogLines& lines = m_log->Lines();
            return lines.Count() > 0 && lines.At(lines.Count() - 1).text.find(last) != std::string::npos;
        }, std::chrono::seconds(60)));
        widgettest::Settle();
    }

    bool LastLineInView() const
    {
        const size_t last = m_log->Lines().Count() - 1;
        return last >= m_log->TopLine() && last < m_log->TopLine() + m_log->VisibleRows();
    }

    // The client point in the middle of the row'th line drawn.
    wxPoint Row(int row) const { return wxPoint(40, row * m_log->LineHeight() + m_log->LineHeight() / 2); }

    wxString Clipboard() const
    {
        wxTextDataObject data;
        if (!wxTheClipboard->Open())
            return "(no clipboard)";
        const bool got = wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        return got ? data.GetText() : "(nothing)";
    }

    wxString Lines(size_t first, size_t last) const
    {
        return wxString::FromUTF8(m_log->Lines().Text(first, last));
    }

    MyColourLog* m_log = nullptr;
    int m_logged = 0;
};

void CtrlKey(int key)
{
    wxUIActionSimulator input;
    input.Char(key, wxMOD_CONTROL);
    widgettest::Settle();
}

struct SelectCase
{
    const char* name;
    int pressRow;
    int toRow;
    enum { kDrag, kShiftPress } how;
};

class ColourLogSelection : public ColourLogTest, public testing::WithParamInterface<SelectCase>
{
};

TEST_P(ColourLogSelection, CtrlCCopiesTheLinesSelectedWithThePointer)
{
    Log(60);
    const SelectCase& c = GetParam();
    const size_t top = m_log->TopLine();
    widgettest::PointerTo(m_log, Row(c.pressRow));
    widgettest::LeftDown();
    if (c.how == SelectCase::kDrag)
    {
        widgettest::PointerTo(m_log, Row(c.toRow));
        widgettest::LeftUp();
    }
    else
    {
        widgettest::LeftUp();
        widgettest::KeyDown(WXK_SHIFT);
        widgettest::Click(m_log, Row(c.toRow));
        widgettest::KeyUp(WXK_SHIFT);
    }
    CtrlKey('c');
    const size_t first = top + static_cast<size_t>(std::min(c.pressRow, c.toRow));
    const size_t last = top + static_cast<size_t>(std::max(c.pressRow, c.toRow));
    EXPECT_EQ(Clipboard(), Lines(first, last));
    EXPECT_TRUE(Clipboard().StartsWith("[")) << "with the time stamps";
}

INSTANTIATE_TEST_SUITE_P(Ways, ColourLogSelection,
                         testing::Values(SelectCase{"DragDown", 1, 4, SelectCase::kDrag},
                                         SelectCase{"DragUp", 5, 0, SelectCase::kDrag},
                                         SelectCase{"OneLine", 3, 3, SelectCase::kDrag},
                                         SelectCase{"ShiftPress", 2, 6, SelectCase::kShiftPress}),
                         [](const testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

TEST_F(ColourLogTest, CtrlACtrlCCopiesEveryLine)
{
    Log(60);
    widgettest::Click(m_log, Row(1));
    CtrlKey('a');
    CtrlKey('c');
    EXPECT_EQ(Clipboard(), wxString::FromUTF8(m_log->Lines().Text()));
}

// Nothing typed reaches the log's lines.
TEST_F(ColourLogTest, TypingChangesNoLine)
{
    Log(20);
    const std::string before = m_log->Lines().Text();
    widgettest::Click(m_log, Row(1));
    wxUIActionSimulator input;
    input.Text("typed");
    input.Char(WXK_RETURN);
    input.Char(WXK_BACK);
    widgettest::Settle();
    EXPECT_EQ(m_log->Lines().Text(), before);
}

TEST_F(ColourLogTest, FollowsTheEndUntilTheOperatorScrollsUpAndAgainOnceBackAtIt)
{
    Log(60);
    EXPECT_TRUE(LastLineInView());
    Log(5);
    EXPECT_TRUE(LastLineInView());

    widgettest::PointerTo(m_log, Row(2));
    widgettest::Wheel(-2);
    ASSERT_FALSE(LastLineInView()) << "the wheel scrolled the log up";
    EXPECT_FALSE(m_log->FollowsEnd());
    const size_t top = m_log->TopLine();
    const wxImage before = gui::ScreenPixels(m_log);
    Log(10);
    EXPECT_EQ(m_log->TopLine(), top) << "new lines leave the operator's place alone";
    EXPECT_TRUE(gui::SameLeavingScrollBar(gui::ScreenPixels(m_log), before)) << "the same lines on screen";

    widgettest::Wheel(20);
    EXPECT_TRUE(LastLineInView());
    EXPECT_TRUE(m_log->FollowsEnd());
    Log(3);
    EXPECT_TRUE(LastLineInView()) << "back at the end, the log follows it again";
}

// A line wider than the view is not cut off: the view scrolls sideways to it.
TEST_F(ColourLogTest, TheSidewaysWheelBringsALongLinesEndIntoView)
{
    Log(3);
    const int client = m_log->GetClientSize().x;
    m_frame->Log().QueueLogText(wxString('x', 400) + " end");
    Log(1);
    EXPECT_GT(m_log->GetScrollRange(wxHORIZONTAL), client);
    EXPECT_EQ(m_log->GetScrollPos(wxHORIZONTAL), 0);
    const wxImage before = gui::ScreenPixels(m_log);
    widgettest::PointerTo(m_log, Row(1));
    wxArrayString out, err;
    ASSERT_EQ(wxExecute("xdotool click --repeat 5 --delay 20 7", out, err, wxEXEC_SYNC | wxEXEC_NODISABLE), 0);
    widgettest::Settle();
    EXPECT_GT(m_log->GetScrollPos(wxHORIZONTAL), 0);
    EXPECT_FALSE(gui::SameLeavingScrollBar(gui::ScreenPixels(m_log), before)) << "the lines moved sideways";
}

// Scrolled up while the oldest lines go: the view stays on its lines until
// they are gone themselves, and the log holds its newest 5000.
TEST_F(ColourLogTest, ScrolledUpTheViewKeepsItsLinesWhileTheOldestGo)
{
    Log(kColourLogMaxLines);
    ASSERT_EQ(m_log->Lines().Count(), static_cast<size_t>(kColourLogMaxLines));
    widgettest::PointerTo(m_log, Row(2));
    widgettest::Wheel(-10);
    ASSERT_FALSE(m_log->FollowsEnd());
    const size_t top = m_log->TopLine();
    const std::string topText = m_log->Lines().At(top).text;
    Log(25);
    EXPECT_EQ(m_log->Lines().Count(), static_cast<size_t>(kColourLogMaxLines));
    EXPECT_EQ(m_log->TopLine(), top - 25);
    EXPECT_EQ(m_log->Lines().At(m_log->TopLine()).text, topText);
    const wxImage shown = gui::ScreenPixels(m_log);
    gui::RedrawWindow(m_log);
    EXPECT_TRUE(gui::SameLeavingScrollBar(shown, gui::ScreenPixels(m_log)));
}

} // namespace

namespace {

// A pixel the dark theme would not draw: every channel light.
bool Light(const wxImage& image, int x, int y)
{
    return std::min({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}) > 150;
}

// How many of the pixels of the rectangle are light.
int LightPixels(const wxImage& image, const wxRect& area)
{
    int light = 0;
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x)
            light += Light(image, x, y) ? 1 : 0;
    return light;
}

} // namespace

// Dark to its edges with both scroll bars shown: no light band along its
// top, none at its right or bottom, the bars in the log's own colours.
TEST_F(ColourLogTest, IsDarkToItsEdges)
{
    Log(100, "x");
    m_frame->Log().QueueLogText(wxString('x', 400) + " end");
    Log(1, "x");
    gui::SaveScreenshot(m_frame->GetRightSplitter(), "colour-log-in-its-splitter");
    const wxString path = gui::SaveScreenshot(m_log, "colour-log-edges");
    ASSERT_FALSE(path.empty());
    const wxImage shot(path);
    ASSERT_TRUE(shot.IsOk());
    const wxSize size = shot.GetSize();
    const wxSize client = m_log->GetClientSize();
    ASSERT_GE(size.x - client.x, 10) << "a vertical scroll bar beside the lines, not over them";
    ASSERT_GE(size.y - client.y, 10) << "a horizontal one below them";
    // The top rows hold the tops of the first line's letters at most.
    for (int y = 0; y < 5; ++y)
        EXPECT_LT(LightPixels(shot, wxRect(0, y, client.x, 1)), client.x / 4) << "row " << y;
    EXPECT_EQ(LightPixels(shot, wxRect(client.x, 0, size.x - client.x, size.y)), 0) << "the right-hand edge";
    EXPECT_EQ(LightPixels(shot, wxRect(0, client.y, size.x, size.y - client.y)), 0) << "the bottom edge";
    // Just above the log, the sash between it and the video area.
    const wxRect log = m_log->GetScreenRect();
    const wxRect splitter = m_frame->GetRightSplitter()->GetScreenRect();
    const wxString above = gui::SaveScreenshot(m_frame->GetRightSplitter(), "colour-log-above");
    const wxImage whole(above);
    ASSERT_TRUE(whole.IsOk());
    const int top = log.y - splitter.y;
    ASSERT_GE(top, 5);
    EXPECT_EQ(LightPixels(whole, wxRect(log.x - splitter.x, top - 5, log.width, 5)), 0) << "the band above it";
}

// The vertical scroll bar's thumb, as drawn with the pointer away from it,
// is wide enough to take: pressed where it shows and dragged to the top, it
// brings the first line into view.
TEST_F(ColourLogTest, ThePointerTakesTheScrollBarsThumbWhereItShows)
{
    Log(200);
    ASSERT_TRUE(LastLineInView());
    widgettest::PointerTo(m_log, Row(1));
    widgettest::Settle();
    const wxImage shown = gui::ScreenPixels(m_log);
    ASSERT_TRUE(shown.IsOk());
    // The thumb: what differs from the background in the right-hand strip.
    const wxColour back = m_log->GetBackgroundColour();
    wxRect thumb;
    for (int y = 0; y < shown.GetHeight(); ++y)
        for (int x = std::max(0, shown.GetWidth() - 16); x < shown.GetWidth(); ++x)
            if (std::abs(shown.GetRed(x, y) - back.Red()) + std::abs(shown.GetGreen(x, y) - back.Green()) +
                    std::abs(shown.GetBlue(x, y) - back.Blue()) > 40)
                thumb = thumb.IsEmpty() ? wxRect(x, y, 1, 1) : thumb.Union(wxRect(x, y, 1, 1));
    ASSERT_GE(thumb.width, 8) << "a thumb drawn wide enough to take";
    const int x = thumb.x + thumb.width / 2;
    widgettest::PointerTo(m_log, wxPoint(x, thumb.y + thumb.height / 2));
    widgettest::LeftDown();
    for (int y = thumb.y; y > -40; y -= 20)
        widgettest::PointerTo(m_log, wxPoint(x, y));
    widgettest::LeftUp();
    EXPECT_EQ(m_log->TopLine(), 0u);
    EXPECT_FALSE(m_log->FollowsEnd());
}

// A traffic line ends in a blank; copied, it does not.
TEST_F(ColourLogTest, CopiedLinesHaveNoBlankAtTheirEnd)
{
    Log(20);
    m_frame->Log().QueueLogText("TX: 81 01 04 00 02 ff ");
    m_frame->Log().QueueLogText("RX: 90 41 ff ");
    Log(1);
    const size_t rx = m_log->Lines().Count() - 2;
    const size_t row = rx - m_log->TopLine();
    widgettest::PointerTo(m_log, Row(static_cast<int>(row) - 1));
    widgettest::LeftDown();
    widgettest::PointerTo(m_log, Row(static_cast<int>(row)));
    widgettest::LeftUp();
    CtrlKey('c');
    const wxString copied = Clipboard();
    EXPECT_TRUE(copied.Contains("] TX: 81 01 04 00 02 ff\n[")) << copied;
    EXPECT_TRUE(copied.EndsWith("] RX: 90 41 ff\n")) << copied;
}

// The view scrolls sideways only as far as the lines it holds reach: once
// the long line is gone, the sideways range shrinks back.
TEST_F(ColourLogTest, TheSidewaysRangeShrinksOnceTheWidestLineGoes)
{
    Log(3);
    const int client = m_log->GetClientSize().x;
    m_frame->Log().QueueLogText(wxString('x', 1000) + " end");
    Log(1);
    EXPECT_GT(m_log->GetScrollRange(wxHORIZONTAL), client);
    Log(kColourLogMaxLines);
    EXPECT_LE(m_log->GetScrollRange(wxHORIZONTAL), client);
}
