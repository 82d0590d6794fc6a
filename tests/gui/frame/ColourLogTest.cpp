// The main frame's colour log under the real pointer, wheel and keys:
// selecting and copying lines, following the end, the oldest lines going.
#include <wx/clipbrd.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <string>

#include "FrameFixture.h"
#include "Layout/MyColourLog.h"
#include "WidgetTestSupport.h"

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
            m_frame->QueueLogText(wxString::Format("%s %d", prefix, m_logged));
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
    m_frame->QueueLogText(wxString('x', 400) + " end");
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
