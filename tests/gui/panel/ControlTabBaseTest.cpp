// The settings pages' base: row builders (ids, sizes, sizer order), the
// snapshot copies, and the SAVE / REVERT row with the engine's label colours,
// on a page in a real frame with real pointer input beside a properties panel
// whose core talks to the camera simulator.
#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

#include "Layout/Pages/MyEngineTab.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MySlider.h"
#include "PanelFixture.h"
#include "Settings/PageTable.h"
#include "Settings/SettingsEngine.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/GuiHarness.h"

using namespace widgettest;

namespace {

const wxColour kGrey(128, 128, 128);

// What one sizer item of a row holds.
struct Cell
{
    int id;            // window id, or kSpacer
    const char* name;  // window name
    wxSize size;
    int proportion;
    int flags;         // alignment and border sides
    int border;
    wxString label;
};
// Kept apart from kAnyId, because Cells turns every negative window id into kAnyId.
constexpr int kSpacer = -100;
constexpr int kAnyId = -1; // a window the toolkit numbered

std::ostream& operator<<(std::ostream& os, const Cell& c)
{
    return os << "{" << c.id << " " << c.name << " " << c.size.x << "x" << c.size.y << " p" << c.proportion
              << " f" << c.flags << " b" << c.border << " '" << c.label.utf8_str() << "'}";
}

// A page whose engine runs two rows of its own once started: PT SPEED
// (9141, never reverted) and R GAIN (9133); a reset whitens both labels.
class PageUnderTest : public MyEngineTab
{
public:
    void Start() { StartEngine(Table(), SLIDERS_ONLY); }
    // The id must be one of the table's rows, since the lookup's pointer is dereferenced.
    const SettingRow& Row(int id) { return *Engine().Table().Row(id); }

private:
    static PageTable Table()
    {
        PageTable page;
        page.sectionCount = 1;
        // A row's label has the id just below its slider's: 9141 gives 9140 and 9133 gives 9132.
        page.resetLabelIds = {9140, 9132};
        page.rows.push_back(
            SettingRow::Slider("PT SPEED", 9141, 0, &CameraInfo::m_ptSpeed, 24).NotReverted().LabelInert());
        // Without NotReverted this row takes part in REVERT, and it names the command that carries
        // its value.
        page.rows.push_back(SettingRow::Slider("R GAIN", 9133, 0, &CameraInfo::m_redGain, 255)
                                .Sends(VISCA_WB_RGAIN_DRT, ParamForm::NibblesInP1P2)
                                .LabelInert());
        return page;
    }
};

class ControlTabBaseTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        // The page needs m_panel from the base fixture, so a failed base setup ends here.
        ASSERT_NO_FATAL_FAILURE(PanelFixture::SetUp());
        // Beside the panel's frame, so clicks reach the page.
        m_pageFrame = new TestFrame(wxPoint(400, 50), wxSize(500, 400));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_pageFrame->SetSizer(sizer);
        m_page = new PageUnderTest;
        ASSERT_TRUE(m_page->Create(m_pageFrame, m_panel));
        sizer->Add(m_page, 1, wxEXPAND);
        m_font = wxFont(wxFontInfo(8).FaceName("Montserrat SemiBold"));
    }
    void TearDown() override
    {
        // Null when the base setup failed, as TearDown runs even then. The page was created with
        // m_panel, so its frame is destroyed ahead of the base teardown.
        if (m_pageFrame)
            m_pageFrame->Destroy();
        PanelFixture::TearDown();
    }

    // SAVE 9099 and REVERT 9100, PT SPEED and R GAIN, run by the engine.
    void BuildEnginePage(PageUnderTest* page)
    {
        wxSizer* s = page->PageSizer();
        page->AddSaveRevertRow(s, 9099, 9100, m_font);
        page->AddSliderRow(s, 9141, 9, 24, "PT SPEED", kGrey, m_font);
        page->AddGainRow(s, 9133, "R GAIN", *wxRED, m_font);
        // The engine starts after its labels, sliders and value boxes exist, and the layout is
        // finished last, with the whole page in place.
        page->Start();
        page->FinishLayout();
    }

    // Reads a row's sizer items in order. A spacer keeps the item's size; a window reports its own
    // size and label, and its name goes to m_names, since Cell holds a bare pointer that would
    // outlive the string.
    std::vector<Cell> Cells(wxSizer* row) const
    {
        std::vector<Cell> cells;
        for (wxSizerItem* item : row->GetChildren())
        {
            Cell cell{kSpacer, "", item->GetSize(), item->GetProportion(), item->GetFlag(), item->GetBorder(), ""};
            if (wxWindow* w = item->GetWindow())
            {
                cell.id = w->GetId() < 0 ? kAnyId : w->GetId();
                cell.name = nullptr;
                m_names.push_back(w->GetName());
                cell.size = w->GetSize();
                cell.label = w->GetLabel();
            }
            cells.push_back(cell);
        }
        return cells;
    }

    // Compares a row cell by cell. Sizes must match exactly, so a caller that leaves a width or
    // height open has to fill it in beforehand.
    void ExpectRow(wxSizer* row, const std::vector<Cell>& expected)
    {
        // Cells appends to m_names, so names from an earlier row would shift the lookup below.
        m_names.clear();
        const std::vector<Cell> got = Cells(row);
        ASSERT_EQ(got.size(), expected.size());
        size_t named = 0;
        for (size_t i = 0; i < got.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "cell " << i << " " << expected[i]);
            EXPECT_EQ(got[i].id, expected[i].id);
            EXPECT_EQ(got[i].size, expected[i].size);
            EXPECT_EQ(got[i].proportion, expected[i].proportion);
            EXPECT_EQ(got[i].flags, expected[i].flags);
            EXPECT_EQ(got[i].border, expected[i].border);
            if (got[i].id != kSpacer)
            {
                // Spacers add no name, so names have their own index: in the slider row the value
                // box is cell 3 but name 2.
                EXPECT_EQ(m_names[named++], expected[i].name);
                const wxString name = expected[i].name;
                if (name != "MySlider" && name != "staticLine")
                {
                    EXPECT_EQ(got[i].label, expected[i].label);
                }
            }
        }
    }

    // The row's own item in the page sizer.
    wxSizerItem* RowItem(wxSizer* row) const
    {
        // A builder returns the inner sizer, while its flags, border and proportion belong to the
        // page sizer's item that holds it.
        for (wxSizerItem* item : m_page->PageSizer()->GetChildren())
            if (item->GetSizer() == row)
                return item;
        return nullptr;
    }

    // Null when the page has no such id or the control is of another type, so a wrong type shows
    // up like a missing control.
    template <typename T>
    T* Control(int id) const
    {
        return dynamic_cast<T*>(m_page->FindControl(id));
    }

    TestFrame* m_pageFrame = nullptr;
    PageUnderTest* m_page = nullptr;
    // Outlives the pages: a slider's queued event may still show it.
    CameraInfo m_record;
    wxFont m_font;
    // Window names in item order, without the spacers; mutable because the const Cells fills it.
    mutable std::vector<wxString> m_names;
};

constexpr int kTB = wxTOP | wxBOTTOM;
constexpr int kCentred = wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM;

// Runs each builder once on the same page, checks the row it returns, then looks up the finished
// controls by id. Ids derive from the one passed in: slider 9141 has label 9140 and value box
// 9142, gain 9133 adds buttons 9135 and 9136, and switch 9105 is only a base for 9104, 9106 and
// 9107.
TEST_F(ControlTabBaseTest, EachBuilderMakesItsControlsWithTheirIdsSizesAndSizerOrder)
{
    struct Case
    {
        const char* builder;
        std::function<wxBoxSizer*()> build;
        std::vector<Cell> cells;
        int rowFlags;
    };
    wxSizer* s = m_page->PageSizer();
    // A size of 0 marks a width or height the row does not fix. The jog rows are passed no id, so
    // theirs are the builders' own.
    const std::vector<Case> cases = {
        {"title", [&] { return m_page->AddTitleRow(s, "FOCUS", m_font); },
         {{kAnyId, "staticLine", wxSize(0, 4), 1, kCentred, 0, ""},
          {kAnyId, "staticText", wxSize(0, 0), 0, kCentred, 6, "FOCUS"},
          {kAnyId, "staticLine", wxSize(0, 4), 1, kCentred, 0, ""}},
         wxEXPAND | wxLEFT | wxTOP | wxBOTTOM},
        {"switch", [&] { return m_page->AddSwitchRow(s, 9105, "D-ZOOM", "ON", "OFF", m_font, wxNullFont); },
         {{9104, "staticText", wxSize(110, 24), 0, wxTOP, 4, "D-ZOOM"},
          {9106, "button", wxSize(74, 20), 0, kTB, 2, "ON"},
          {9107, "button", wxSize(74, 20), 0, kTB, 2, "OFF"}},
         wxEXPAND | wxALL},
        {"slider", [&] { return m_page->AddSliderRow(s, 9141, 9, 24, "PT SPEED", kGrey, m_font); },
         {{9140, "staticText", wxSize(106, 24), 0, wxTOP, 4, "PT SPEED"},
          {9141, "MySlider", wxSize(102, 20), 0, kTB, 2, ""},
          {kSpacer, "", wxSize(14, 0), 0, 0, 0, ""},
          {9142, "text", wxSize(50, 20), 0, kTB, 2, ""}},
         wxEXPAND | wxALL},
        {"zoom jog", [&] { return m_page->AddZoomJogRow(s, "WIDE", "TELE", kGrey, m_font); },
         {{kSpacer, "", wxSize(10, 0), 0, wxTOP, 4, ""},
          {9124, "staticText", wxSize(106, 24), 0, wxTOP, 4, "WIDE"},
          {9125, "MySlider", wxSize(102, 20), 0, kTB, 2, ""},
          {kAnyId, "staticText", wxSize(0, 0), 0, kTB, 2, "TELE"}},
         wxEXPAND | wxALL},
        {"gain", [&] { return m_page->AddGainRow(s, 9133, "R GAIN", *wxRED, m_font); },
         {{9132, "staticText", wxSize(106, 24), 0, wxTOP, 4, "R GAIN"},
          {9136, "button", wxSize(12, 20), 0, 0, 0, "<"},
          {9133, "MySlider", wxSize(88, 20), 0, kTB, 1, ""},
          {9135, "button", wxSize(12, 20), 0, 0, 0, ">"},
          {kSpacer, "", wxSize(4, 0), 0, 0, 0, ""},
          {9134, "text", wxSize(40, 20), 0, kTB, 1, ""}},
         wxEXPAND | wxALL},
        {"focus jog", [&] { return m_page->AddFocusJogRow(s, "NEAR", "FAR", kGrey, m_font); },
         {{9117, "staticText", wxSize(106, 24), 0, wxTOP, 4, "NEAR"},
          {9120, "button", wxSize(30, 20), 0, 0, 0, "<"},
          {9118, "MySlider", wxSize(88, 20), 0, kTB, 1, ""},
          {9119, "button", wxSize(30, 20), 0, 0, 0, ">"},
          {kAnyId, "staticText", wxSize(0, 0), 0, kTB, 1, "FAR"}},
         wxEXPAND | wxALL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.builder);
        wxBoxSizer* row = c.build();
        ASSERT_TRUE(row);
        EXPECT_EQ(row->GetOrientation(), wxHORIZONTAL);
        wxSizerItem* item = RowItem(row);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->GetFlag(), c.rowFlags);
        // The border applies to the sides in rowFlags, so the title row gets 4 on the left, top
        // and bottom and nothing on the right.
        EXPECT_EQ(item->GetBorder(), 4);
        EXPECT_EQ(item->GetProportion(), 0);
        // Default-sized windows and lines are only checked for what they fix.
        std::vector<Cell> expected = c.cells;
        std::vector<Cell> got = Cells(row);
        for (size_t i = 0; i < expected.size() && i < got.size(); ++i)
        {
            // Zero parts take the measured value, so that part compares equal: a title line
            // expected as 0x4 is still held to height 4.
            if (expected[i].size.x == 0)
                expected[i].size.x = got[i].size.x;
            if (expected[i].size.y == 0)
                expected[i].size.y = got[i].size.y;
        }
        ExpectRow(row, expected);
    }

    // Labels, sliders and value texts as the pages show them.
    auto* label = Control<wxStaticText>(9132);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetForegroundColour(), wxColour(220, 220, 220));
    EXPECT_EQ(label->GetFont().GetFaceName(), m_font.GetFaceName());
    auto* gain = Control<MySlider>(9133);
    ASSERT_TRUE(gain);
    // AddGainRow is given no value or maximum, so 128 of 255 is the builder's own start; the speed
    // slider below shows the 9 and 24 passed in.
    EXPECT_EQ(gain->GetValue(), 128);
    EXPECT_EQ(gain->GetMax(), 255);
    EXPECT_FALSE(gain->IsCentreReturn());
    auto* speed = Control<MySlider>(9141);
    EXPECT_EQ(speed->GetValue(), 9);
    EXPECT_EQ(speed->GetMax(), 24);
    EXPECT_TRUE(Control<MySlider>(9125)->IsCentreReturn());
    EXPECT_TRUE(Control<MySlider>(9118)->IsCentreReturn());
    EXPECT_TRUE(Control<wxStaticText>(9124)->HasFlag(wxALIGN_RIGHT));
    EXPECT_TRUE(Control<wxStaticText>(9117)->HasFlag(wxALIGN_RIGHT));
    auto* value = Control<wxTextCtrl>(9134);
    ASSERT_TRUE(value);
    EXPECT_FALSE(value->IsEditable());
    EXPECT_EQ(value->GetBackgroundColour(), wxColour(120, 120, 120));
    auto* button = Control<MyButton>(9106);
    EXPECT_FALSE(button->IsToggle());
    EXPECT_EQ(button->GetBackgroundColour(), wxColour(11, 11, 11));
    EXPECT_EQ(button->GetForegroundColour(), wxColour(120, 120, 120));
}

// A null button font falls back to the row's label font: 8 points for the first row, against 7
// points and bold for the second, which brings its own.
TEST_F(ControlTabBaseTest, SwitchButtonsTakeTheButtonFontOrTheLabelFontAndReleaseEachOther)
{
    const wxFont small(wxFontInfo(7).FaceName("Montserrat").Bold());
    m_page->AddSwitchRow(m_page->PageSizer(), 9105, "D-ZOOM", "ON", "OFF", m_font, wxNullFont);
    m_page->AddSwitchRow(m_page->PageSizer(), 9205, "DIRECTION", "NORMAL", "INVERSE", m_font, small);
    EXPECT_EQ(Control<MyButton>(9106)->GetFont().GetPointSize(), 8);
    EXPECT_EQ(Control<MyButton>(9107)->GetFont().GetPointSize(), 8);
    EXPECT_EQ(Control<MyButton>(9206)->GetFont().GetPointSize(), 7);
    EXPECT_EQ(Control<MyButton>(9207)->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);

    // Real clicks need positions and a visible window, so the page is laid out and shown first.
    m_page->FinishLayout();
    ShowOnScreen(m_pageFrame);
    auto* on = Control<MyButton>(9106);
    auto* off = Control<MyButton>(9107);
    Click(on, wxPoint(10, 10));
    ASSERT_TRUE(gui::PumpUntil([&] { return on->IsPressed(); }));
    EXPECT_FALSE(off->IsPressed());
    Click(off, wxPoint(10, 10));
    ASSERT_TRUE(gui::PumpUntil([&] { return off->IsPressed(); }));
    EXPECT_FALSE(on->IsPressed());
}

// Tells the two snapshot copies apart: SetSavedValues takes over the record except for the series
// name and the two flags, while SaveValues takes over those as well, but only with a camera
// attached.
TEST_F(ControlTabBaseTest, SetSavedValuesKeepsSeriesAndFlagsSaveValuesCopiesEverything)
{
    BuildEnginePage(m_page);
    auto* speed = Control<MySlider>(9141);
    ASSERT_TRUE(speed);
    // These three differ from what the record gets below, so a field copied by mistake cannot pass
    // unnoticed.
    m_page->m_saved.m_seriesName = "OLD";
    m_page->m_saved.m_colorAdjustable = false;
    m_page->m_saved.m_tallyCapable = true;
    CameraInfo& record = m_record;
    record.m_address = "127.0.0.1:52381";
    record.m_model = "MODEL";
    record.m_romVersion = "012a";
    record.m_seriesName = "ZQK-9";
    record.m_colorAdjustable = true;
    record.m_tallyCapable = false;
    record.m_shutter = 17;
    record.m_colorHue[6] = 5;
    record.m_expComp = -1;
    record.m_ptSpeed = 5;

    m_page->SetSavedValues(&record);
    EXPECT_EQ(m_page->m_saved.m_address, record.m_address);
    EXPECT_EQ(m_page->m_saved.m_model, "MODEL");
    EXPECT_EQ(m_page->m_saved.m_romVersion, "012a");
    EXPECT_EQ(m_page->m_saved.m_shutter, 17);
    EXPECT_EQ(m_page->m_saved.m_colorHue[6], 5);
    EXPECT_EQ(m_page->m_saved.m_expComp, -1);
    EXPECT_EQ(m_page->m_saved.m_seriesName, "OLD");
    EXPECT_FALSE(m_page->m_saved.m_colorAdjustable);
    EXPECT_TRUE(m_page->m_saved.m_tallyCapable);
    // Taking the snapshot attaches nothing.
    EXPECT_EQ(m_page->m_pCamera, nullptr);

    // SAVE without a camera does nothing.
    record.m_shutter = 3;
    // m_pCamera is still null here, so the saved shutter stays 17 although the record says 3, and
    // the slider stays at the 9 it was built with.
    m_page->SaveValues();
    EXPECT_EQ(m_page->m_saved.m_shutter, 17);
    EXPECT_EQ(speed->GetValue(), 9);

    m_page->SetCamera(&record, false);
    EXPECT_EQ(m_page->m_address, record.m_address);
    EXPECT_EQ(speed->GetValue(), 5);
    // Written straight to the record, so the slider still shows 5 until SaveValues, which stores
    // the record and refreshes the control.
    record.m_ptSpeed = 6;
    m_page->SaveValues();
    EXPECT_EQ(m_page->m_saved.m_shutter, 3);
    EXPECT_EQ(m_page->m_saved.m_seriesName, "ZQK-9");
    EXPECT_TRUE(m_page->m_saved.m_colorAdjustable);
    EXPECT_FALSE(m_page->m_saved.m_tallyCapable);
    EXPECT_EQ(speed->GetValue(), 6);

    // A null record changes nothing.
    record.m_ptSpeed = 7;
    // The 7 was written before the call, so a slider still at 6 shows that nothing was redrawn,
    // and the earlier record stays attached.
    m_page->SetCamera(nullptr, true);
    EXPECT_EQ(m_page->m_pCamera, &record);
    EXPECT_EQ(speed->GetValue(), 6);
}

// A label is red exactly while its value differs from the saved one and
// REVERT would send it: PT SPEED is never sent, so it stays white.
TEST_F(ControlTabBaseTest, LabelsAreRedExactlyWhileRevertWouldSendTheirValue)
{
    BuildEnginePage(m_page);
    ShowOnScreen(m_pageFrame);

    CameraInfo& record = m_record;
    record.m_address = "COM3:81";
    m_page->SetSavedValues(&record);
    // With true, the call whitens the labels: they are built in 220 grey and read 255 afterwards.
    m_page->SetCamera(&record, true);
    const auto colour = [&](int id) { return m_page->FindControl(id)->GetForegroundColour(); };
    EXPECT_EQ(colour(9140), wxColour(255, 255, 255));
    EXPECT_EQ(colour(9132), wxColour(255, 255, 255));

    SettingsEngine& engine = m_page->Engine();
    // One off the saved value, whatever that is, so both values differ and yet only R GAIN may
    // turn red.
    record.m_ptSpeed = m_page->m_saved.m_ptSpeed + 1;
    record.m_redGain = m_page->m_saved.m_redGain + 1;
    // Writing a record field repaints nothing; ShowLabels compares the values and colours the
    // labels.
    engine.ShowLabels();
    EXPECT_EQ(colour(9140), wxColour(255, 255, 255));
    EXPECT_EQ(colour(9132), wxColour(255, 0, 0));
    // SetCamera with false compares again too: the label stays red while the gain differs and
    // turns white below without ShowLabels.
    m_page->SetCamera(&record, false);
    EXPECT_EQ(colour(9132), wxColour(255, 0, 0));
    // Back at the saved value: white.
    record.m_redGain = m_page->m_saved.m_redGain;
    m_page->SetCamera(&record, false);
    EXPECT_EQ(colour(9132), wxColour(255, 255, 255));
    // Red again, so that the white after SAVE can only come from the save.
    record.m_redGain = m_page->m_saved.m_redGain + 1;
    engine.ShowLabels();
    EXPECT_EQ(colour(9132), wxColour(255, 0, 0));

    record.m_ptSpeed = 20;
    auto* save = dynamic_cast<MyButton*>(m_page->FindControl(9099));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->GetLabel(), "SAVE");
    EXPECT_EQ(save->GetSize(), wxSize(74, 20));
    EXPECT_EQ(save->GetBackgroundColour(), wxColour(120, 120, 120));
    Click(save, wxPoint(20, 10));
    ASSERT_TRUE(gui::PumpUntil([&] { return m_page->m_saved.m_ptSpeed == 20; }));
    EXPECT_EQ(colour(9132), wxColour(255, 255, 255));
}

// Follows one REVERT button through three clicks: without a camera it asks nothing, with Cancel it
// asks but sends and repaints nothing, and with OK it sends the saved gain, whitens the label and
// leaves record and snapshot equal.
TEST_F(ControlTabBaseTest, RevertAsksFirstAndResetsTheLabelsOnlyAfterOk)
{
    BuildEnginePage(m_page);
    ShowOnScreen(m_pageFrame);
    auto* revert = dynamic_cast<MyButton*>(m_page->FindControl(9100));
    ASSERT_TRUE(revert);
    EXPECT_EQ(revert->GetLabel(), "REVERT");

    // Answers each message box with Cancel until SetAnswer changes it, and records what was shown.
    gui::ModalCatcher boxes(wxID_CANCEL);
    // No camera: no question, nothing done.
    Click(revert, wxPoint(20, 10));
    Settle();
    EXPECT_TRUE(boxes.Seen().empty());

    CameraInfo* record = SelectSimulatedCamera();
    ASSERT_TRUE(record);
    m_page->SetSavedValues(record);
    m_page->SetCamera(record, true);
    // R GAIN is what REVERT sends back; PT SPEED is never sent.
    record->m_redGain = m_page->m_saved.m_redGain == 40 ? 41 : 40;
    record->m_ptSpeed = m_page->m_saved.m_ptSpeed == 3 ? 4 : 3;
    m_page->Engine().ShowLabels();
    // Counted just before the click, so commands received earlier stay out of the checks below.
    const size_t before = Received().size();
    Click(revert, wxPoint(20, 10));
    ASSERT_TRUE(gui::PumpUntil([&] { return boxes.Seen().size() == 1; }));
    EXPECT_EQ(boxes.Seen()[0].title, "Revert values");
    EXPECT_EQ(boxes.Seen()[0].message, "Revert to saved values?");
    Settle();
    EXPECT_TRUE(ReceivedSince(before).empty());
    EXPECT_EQ(m_page->FindControl(9132)->GetForegroundColour(), wxColour(255, 0, 0));

    boxes.SetAnswer(wxID_OK);
    Click(revert, wxPoint(20, 10));
    ASSERT_TRUE(WaitForReceived(before + 1));
    const auto sent = ReceivedSince(before);
    // Exactly one command, although PT SPEED differs from its saved value too.
    ASSERT_EQ(sent.size(), 1u);
    // These four bytes identify the gain command; the value bytes after them are not compared.
    EXPECT_EQ(Hex(std::vector<uint8_t>(sent[0].begin(), sent[0].begin() + 4)), "81 01 04 43");
    ASSERT_TRUE(gui::PumpUntil(
        [&] { return m_page->FindControl(9132)->GetForegroundColour() == wxColour(255, 255, 255); }));
    EXPECT_EQ(record->m_redGain, m_page->m_saved.m_redGain);
}

// Two pages in one frame carry the same control ids, so a search through the whole frame could
// return the other page's control. Painting a label or attaching a camera on one page must leave
// the other's labels alone.
TEST_F(ControlTabBaseTest, LookupsStayInsideTheirOwnPage)
{
    auto* other = new PageUnderTest;
    ASSERT_TRUE(other->Create(m_pageFrame, m_panel));
    m_pageFrame->GetSizer()->Add(other, 1, wxEXPAND);
    for (PageUnderTest* page : {m_page, other})
        BuildEnginePage(page);
    ASSERT_NE(m_page->FindControl(9141), other->FindControl(9141));
    EXPECT_EQ(m_page->FindControl(9141)->GetParent(), m_page);
    EXPECT_EQ(other->FindControl(9141)->GetParent(), other);

    m_page->Engine().PaintLabel(m_page->Row(9141), LabelColour::Red);
    EXPECT_EQ(m_page->FindControl(9140)->GetForegroundColour(), wxColour(255, 0, 0));
    // 220 grey is the colour the label was built with, so the other page was not painted at all.
    EXPECT_EQ(other->FindControl(9140)->GetForegroundColour(), wxColour(220, 220, 220));
    CameraInfo& record = m_record;
    record.m_address = "COM3:81";
    other->SetCamera(&record, true);
    EXPECT_EQ(m_page->FindControl(9140)->GetForegroundColour(), wxColour(255, 0, 0));
    EXPECT_EQ(other->FindControl(9140)->GetForegroundColour(), wxColour(255, 255, 255));
}

} // namespace
