// The PICTURE, ADVANCED and COLOR pages in the properties panel with a
// selected simulated camera, driven with the real pointer: the tab's read
// fills the page, a change turns its label red, SAVE whitens it and REVERT
// brings the camera back; a serial camera that stops answering leaves every
// control at the record's value. The look: COLOR on a camera without colour
// adjustment, the value boxes' line and the labels' font.
#include <gtest/gtest.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "Camera/CameraControl.h"
#include "CamsimProcess.h"
#include "Discovery/MyCameraSource.h"
#include "Layout/Pages/MyEngineTab.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MyCombo.h"
#include "Layout/Widgets/MySlider.h"
#include "Layout/Widgets/SliderMath.h"
#include "Platform/Serial/SerialPort.h"
#include "Settings/ColorPage.h"
#include "Settings/LabelTable.h"
#include "Settings/PicturePage.h"
#include "Settings/SettingsEngine.h"
#include "SimCameraSource.h"
#include "SimulatedPanelTest.h"
#include "ValueBoxScreen.h"
#include "support/gui/WidgetTestSupport.h"
#include "support/GuiHarness.h"
#include "support/RecordingLog.h"

using namespace widgettest;
using namespace std::chrono_literals;

namespace
{
const wxColour kRed(255, 0, 0);
const wxColour kWhite(255, 255, 255);

class SettingsPagesTest : public SimulatedPanelTest
{
protected:
    void Start(const std::vector<std::string>& state, bool serial = false,
               const veldran::test::CamsimConfig& camera = {})
    {
        PanelLayout layout;
        layout.frame = layout.panel = wxSize(420, 790);
        ASSERT_NO_FATAL_FAILURE(StartPanel(layout, state, serial, camera));
        ASSERT_TRUE(m_panel->Control().SelectCamera(m_record->m_address));
        Settle();
    }

    // Each settings page's tab and the page's index.
    std::array<std::pair<MyButton*, int>, 4> EveryTab() const
    {
        return {{{m_panel->m_pBasicTab, MyProperties::kPageBasic},
                 {m_panel->m_pPictureTab, MyProperties::kPagePicture},
                 {m_panel->m_pAdvancedTab, MyProperties::kPageAdvanced},
                 {m_panel->m_pColorTab, MyProperties::kPageColor}}};
    }

    // Opens a page by its tab, as the operator does, and waits for its read.
    MyEngineTab* OpenTab(MyButton* tab, int index)
    {
        ClickCentre(tab);
        auto* page = dynamic_cast<MyEngineTab*>(m_panel->Page(index));
        EXPECT_NE(page, nullptr);
        gui::PumpUntil([&] { return page->IsShownOnScreen() && page->m_pCamera == m_record; });
        Settle();
        return page;
    }

    // Grabs the thumb and drags it dx pixels, then lets go.
    void Drag(MySlider* slider, int dx)
    {
        const wxSize size = slider->GetClientSize();
        const int x = slidermath::ThumbX(size.x, slider->GetValue(), slider->GetMax());
        const int y = size.y / 2;
        PointerTo(slider, wxPoint(x, y));
        Settle();
        LeftDown();
        Settle();
        const int target = std::max(9, std::min(size.x - 9, x + dx));
        for (int step = 1; step <= 4; ++step)
        {
            PointerTo(slider, wxPoint(x + (target - x) * step / 4, y));
            Settle();
        }
        LeftUp();
        Settle();
        gui::PumpPending();
        Settle();
    }

    template <class T>
    T* Control(MyEngineTab* page, int id)
    {
        auto* window = dynamic_cast<T*>(page->FindControl(id));
        EXPECT_NE(window, nullptr) << id;
        return window;
    }
    wxColour LabelColour(MyEngineTab* page, int labelId) { return page->FindControl(labelId)->GetForegroundColour(); }
    wxString ValueText(MyEngineTab* page, int id) { return Control<wxTextCtrl>(page, id)->GetValue(); }
    // The page's button with that id and text (COLOR's SAVE and REVERT share an id).
    MyButton* Button(MyEngineTab* page, int id, const wxString& text)
    {
        for (wxWindow* child : page->GetChildren())
            if (child->GetId() == id && child->GetLabel() == text)
                return dynamic_cast<MyButton*>(child);
        ADD_FAILURE() << text;
        return nullptr;
    }

    // Every slider and switch pair of the page shows the attached record.
    void ExpectControlsShowTheRecord(MyEngineTab* page)
    {
        for (const SettingRow& row : page->Engine().Table().rows)
        {
            if (!row.field.IsSet())
                continue;
            const int code = row.field.Get(*m_record);
            if (row.kind == RowKind::Slider)
            {
                auto* slider = Control<MySlider>(page, row.id);
                const int position = row.PositionOfCode(*m_record, code);
                if (position >= 0 && position <= slider->GetMax())
                {
                    EXPECT_EQ(slider->GetValue(), position) << row.name;
                }
            }
            else if (row.kind == RowKind::Switch)
            {
                const Choice* shown = row.ChoiceForCode(code);
                for (size_t i = 0; i < row.choices.size() && shown != nullptr; ++i)
                    EXPECT_EQ(Control<MyButton>(page, row.id + 1 + static_cast<int>(i))->IsPressed(),
                              &row.choices[i] == shown)
                        << row.name;
            }
        }
    }
};

TEST_F(SettingsPagesTest, PictureReadChangeSaveRevert)
{
    Start({"set nearLimit 0x4000", "set aeMode 3"});
    MyEngineTab* page = OpenTab(m_panel->m_pPictureTab, MyProperties::kPagePicture);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Control<MyCombo>(page, 10028)->GetValue(), "MANUAL");
    auto* nearLimit = Control<MySlider>(page, 10004);
    ASSERT_GT(m_record->m_nearLimit, 1);
    EXPECT_EQ(nearLimit->GetValue(), m_record->m_nearLimit - 1);
    EXPECT_EQ(ValueText(page, 10005), FocusDistancesA.At(m_record->m_nearLimit - 1));
    EXPECT_EQ(LabelColour(page, 10003), kWhite);

    Drag(nearLimit, -200);
    ASSERT_TRUE(gui::PumpUntil([&] { return m_record->m_nearLimit == 1; }));
    EXPECT_EQ(nearLimit->GetValue(), 0);
    EXPECT_EQ(SimValue("nearLimit") >> 12, 1);
    EXPECT_EQ(ValueText(page, 10005), "Over Inf");
    EXPECT_EQ(LabelColour(page, 10003), kRed);

    ClickCentre(Button(page, 9999, "SAVE"));
    EXPECT_EQ(LabelColour(page, 10003), kWhite);
    EXPECT_EQ(page->m_saved.m_nearLimit, 1);

    ClickCentre(Control<MyButton>(page, 10011)); // D-ZOOM ON
    ASSERT_TRUE(gui::PumpUntil([&] { return SimValue("digitalZoom") == 2; }));
    EXPECT_EQ(LabelColour(page, 10009), kRed);
    gui::SaveScreenshot(m_frame, "settings-picture");

    gui::ModalCatcher catcher(wxID_OK);
    ClickCentre(Button(page, 10000, "REVERT"));
    ASSERT_EQ(catcher.Seen().size(), 1u);
    EXPECT_EQ(catcher.Seen()[0].title, "Revert values");
    EXPECT_EQ(SimValue("digitalZoom"), 3);
    EXPECT_TRUE(Control<MyButton>(page, 10012)->IsPressed());
    EXPECT_EQ(LabelColour(page, 10009), kWhite);
}

// The PICTURE page last showed camera A; camera B is selected and silent. The
// failed read of B leaves the page on B (as the program holds it), says so
// once, and a change then goes to B and never to A.
TEST_F(SettingsPagesTest, FailedTabReadLeavesThePageOnTheSelectedCameraOnly)
{
    Start({});
    CameraInfo* a = m_record;
    MyEngineTab* page = OpenTab(m_panel->m_pPictureTab, MyProperties::kPagePicture);
    ASSERT_NE(page, nullptr);
    OpenTab(m_panel->m_pBasicTab, MyProperties::kPageBasic);

    veldran::test::CamsimConfig config = veldran::test::TableCamsimConfig(false);
    config.address = "127.0.0.2";
    config.port = m_camera->UdpPort();
    std::string error;
    auto silent = veldran::test::CamsimProcess::Start(config, &error);
    ASSERT_TRUE(silent) << error;
    const wxString secondAddress = wxString::Format("127.0.0.2:%d", m_camera->UdpPort());
    std::unique_ptr<SerialPort> noLine;
    CameraInfo* b = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        veldran::test::AddSimCamera(*silent, false, noLine, m_panel->Control(), b, secondAddress));
    ASSERT_TRUE(m_panel->Control().SelectCamera(secondAddress));
    Settle();
    ASSERT_EQ(page->m_pCamera, a);
    ASSERT_EQ(silent->MustControl("fault silence"), "");
    const size_t toA = m_camera->Log().size();

    RecordingLog log;
    ClickCentre(m_panel->m_pPictureTab);
    EXPECT_TRUE(gui::PumpUntil([&] { return !log.Matching("did not answer the read").empty(); }));
    Settle();
    EXPECT_EQ(m_panel->m_pSimpleBook->GetSelection(), MyProperties::kPagePicture);
    EXPECT_EQ(page->m_pCamera, b);
    const std::vector<wxString> said = log.Matching("did not answer the read");
    EXPECT_EQ(said.size(), 1u);
    for (const wxString& line : said)
    {
        EXPECT_TRUE(line.Contains(b->m_model)) << line;
        EXPECT_TRUE(line.Contains(secondAddress)) << line;
    }

    ClickCentre(Control<MyButton>(page, 10011)); // D-ZOOM ON
    const std::vector<uint8_t> dZoomOn{0x81, 0x01, 0x04, 0x06, 0x02, 0xff};
    auto received = [](const veldran::test::CamsimProcess& camera, size_t skip, const std::vector<uint8_t>& packet) {
        size_t seen = 0;
        for (const veldran::test::CamsimLogRecord& r : camera.Log())
            if (seen++ >= skip && r.dir == "rx" && r.bytes.size() >= 8 &&
                std::vector<uint8_t>(r.bytes.begin() + 8, r.bytes.end()) == packet)
                return true;
        return false;
    };
    EXPECT_TRUE(gui::PumpUntil([&] { return received(*silent, 0, dZoomOn); }));
    Settle();
    size_t seen = 0;
    for (const veldran::test::CamsimLogRecord& r : m_camera->Log())
        EXPECT_FALSE(seen++ >= toA && r.dir == "rx") << "camera A received a packet";
    EXPECT_FALSE(a->m_digitalZoom);
}

TEST_F(SettingsPagesTest, AdvancedReadChangeSaveRevert)
{
    Start({"set gammaOffsetSign 1", "set gammaOffset 4"});
    MyEngineTab* page = OpenTab(m_panel->m_pAdvancedTab, MyProperties::kPageAdvanced);
    ASSERT_NE(page, nullptr);
    auto* gamma = Control<MySlider>(page, 11010);
    EXPECT_EQ(gamma->GetValue(), 12);
    EXPECT_EQ(ValueText(page, 11011), "-4");

    Drag(gamma, 400);
    ASSERT_TRUE(gui::PumpUntil([&] { return m_record->m_gammaOffset > 0; }));
    const int offset = gamma->GetValue() - 16;
    EXPECT_EQ(m_record->m_gammaOffset, offset);
    EXPECT_EQ(SimValue("gammaOffset"), offset);
    EXPECT_EQ(SimValue("gammaOffsetSign"), 0);
    EXPECT_EQ(ValueText(page, 11011), wxString::Format("%d", offset));
    EXPECT_EQ(LabelColour(page, 11009), kRed);

    ClickCentre(Button(page, 10999, "SAVE"));
    EXPECT_EQ(LabelColour(page, 11009), kWhite);

    ClickCentre(Control<MyButton>(page, 11014)); // ACTION LOCK ON
    ASSERT_TRUE(gui::PumpUntil([&] { return SimValue("actionLock") == 2; }));
    EXPECT_EQ(LabelColour(page, 11012), kRed);
    gui::SaveScreenshot(m_frame, "settings-advanced");

    gui::ModalCatcher catcher(wxID_OK);
    ClickCentre(Button(page, 11000, "REVERT"));
    ASSERT_EQ(catcher.Seen().size(), 1u);
    EXPECT_EQ(SimValue("actionLock"), 3);
    EXPECT_TRUE(Control<MyButton>(page, 11015)->IsPressed());
    EXPECT_EQ(LabelColour(page, 11012), kWhite);
}

TEST_F(SettingsPagesTest, ColorReadChangeSaveRevert)
{
    Start({"set colorGain0 0xff", "set colorHue1 0x40"});
    MyEngineTab* page = OpenTab(m_panel->m_pColorTab, MyProperties::kPageColor);
    ASSERT_NE(page, nullptr);
    auto* master = Control<MySlider>(page, color::GainId(0));
    EXPECT_EQ(master->GetValue(), 200);
    EXPECT_EQ(ValueText(page, color::GainId(0) + 1), "200");
    EXPECT_EQ(ValueText(page, color::HueId(1) + 1), "-64");

    Drag(master, -60);
    ASSERT_TRUE(gui::PumpUntil([&] { return m_record->m_colorGain[0] != 255; }));
    EXPECT_EQ(SimValue("colorGain0"), ColorGainOfPosition(master->GetValue()));
    EXPECT_EQ(ValueText(page, color::GainId(0) + 1), wxString::Format("%d", master->GetValue()));
    EXPECT_EQ(LabelColour(page, color::GainId(0) - 1), kRed);

    gui::SaveScreenshot(m_frame, "settings-color");

    ClickCentre(Button(page, color::ID_COLOR_SAVE_REVERT, "SAVE"));
    EXPECT_EQ(LabelColour(page, color::GainId(0) - 1), kWhite);

    auto* magentaHue = Control<MySlider>(page, color::HueId(1));
    page->Scroll(0, 1000); // the hues lie below the book's visible part
    Settle();
    Drag(magentaHue, 100);
    ASSERT_TRUE(gui::PumpUntil([&] { return m_record->m_colorHue[1] != 0x40; }));
    EXPECT_EQ(LabelColour(page, color::HueId(1) - 1), kRed);
    page->Scroll(0, 0);
    Settle();

    gui::ModalCatcher catcher(wxID_OK);
    ClickCentre(Button(page, color::ID_COLOR_SAVE_REVERT, "REVERT"));
    ASSERT_EQ(catcher.Seen().size(), 1u);
    EXPECT_EQ(catcher.Seen()[0].title, "Revert color gain and hue");
    EXPECT_EQ(SimValue("colorHue1"), 0x40);
    EXPECT_EQ(magentaHue->GetValue(), 0x40);
    EXPECT_EQ(LabelColour(page, color::HueId(1) - 1), kWhite);
}

// The simulator as it starts: every value it reports is one the pages can
// show, so no slider stays where it was and no value box or combo stays empty.
TEST_F(SettingsPagesTest, EverySettingOfTheSimulatorAsItStartsIsShown)
{
    Start({});
    const auto tabs = EveryTab();
    for (const auto& [tab, index] : tabs)
    {
        MyEngineTab* page = OpenTab(tab, index);
        ASSERT_NE(page, nullptr);
        for (const SettingRow& row : page->Engine().Table().rows)
        {
            if (!row.field.IsSet() || !page->IsShown())
                continue;
            const int code = row.field.Get(*m_record);
            if (row.kind == RowKind::Slider)
            {
                auto* slider = Control<MySlider>(page, row.id);
                const int position = row.PositionOfCode(*m_record, code);
                EXPECT_TRUE(position >= 0 && position <= slider->GetMax())
                    << row.name << ": code " << code << " at " << position << " of 0.." << slider->GetMax();
                auto* box = dynamic_cast<wxTextCtrl*>(page->FindControl(row.id + 1));
                if (box != nullptr && slider->IsEnabled())
                {
                    EXPECT_FALSE(box->GetValue().empty()) << row.name;
                }
            }
            else if (row.kind == RowKind::Combo)
            {
                EXPECT_NE(row.ChoiceForCode(code), nullptr) << row.name << ": code " << code;
            }
        }
    }
}

// Every slider row's widest text for any camera, "Over Inf" and "240/sec"
// among them, read back from the screen: whole, and clear of its box's edges.
TEST_F(SettingsPagesTest, EveryValueTextShowsWholeInItsBox)
{
    Start({"set nearLimit 0x1000"});
    const std::vector<CameraInfo> records = valuebox::ModelVariants(*m_record);
    const auto tabs = EveryTab();
    std::vector<wxString> shown;
    for (const auto& [tab, index] : tabs)
    {
        MyEngineTab* page = OpenTab(tab, index);
        ASSERT_NE(page, nullptr);
        const std::vector<wxString> checked =
            valuebox::ExpectWidestTextsShowWhole(page, 0, page->Engine().Table().rows, records, page, page,
                                                 valuebox::ClearOf::BothEdges);
        shown.insert(shown.end(), checked.begin(), checked.end());
        page->Scroll(0, 0);
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Over Inf"), shown.end());
    EXPECT_NE(std::find_if(shown.begin(), shown.end(), [](const wxString& text) { return text.EndsWith("0/sec"); }),
              shown.end());
    // As the camera's own value, for the eye.
    MyEngineTab* picture = OpenTab(m_panel->m_pPictureTab, MyProperties::kPagePicture);
    EXPECT_EQ(ValueText(picture, picture::ID_NEAR_LIMIT + 1), "Over Inf");
    EXPECT_FALSE(gui::SaveScreenshot(picture, "picture-page").empty());
}

TEST_F(SettingsPagesTest, SilentSerialCameraLeavesEveryControlAtTheRecord)
{
    Start({}, true);
    struct Step
    {
        MyButton* MyProperties::*tab;
        int index;
        int slider;
        int button; // 0: none
    };
    const Step steps[] = {
        {&MyProperties::m_pPictureTab, MyProperties::kPagePicture, 10004, 10011},
        {&MyProperties::m_pAdvancedTab, MyProperties::kPageAdvanced, 11010, 11014},
        {&MyProperties::m_pColorTab, MyProperties::kPageColor, color::GainId(0), 0},
    };
    for (const Step& step : steps)
    {
        MyEngineTab* page = OpenTab(m_panel->*step.tab, step.index);
        ASSERT_NE(page, nullptr);
        Sim("fault silence");
        Drag(Control<MySlider>(page, step.slider), -200);
        if (step.button != 0)
            ClickCentre(Control<MyButton>(page, step.button));
        gui::PumpUntil([&] { return !m_panel->Control().IsBusy(); });
        Settle();
        gui::PumpPending();
        ExpectControlsShowTheRecord(page);
        for (int label : page->Engine().Table().resetLabelIds)
            EXPECT_EQ(LabelColour(page, label), kWhite) << label;
        Sim("clear-faults");
    }
}
wxColour PixelAt(const wxImage& image, const wxPoint& at)
{
    return wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y));
}

// Columns of the box's middle row whose colour differs from its left edge's.
int InkedColumns(const wxImage& box)
{
    const int y = box.GetHeight() / 2;
    const wxColour plain = PixelAt(box, wxPoint(1, y));
    int inked = 0;
    for (int x = 0; x < box.GetWidth(); ++x)
        for (int dy = -4; dy <= 4; ++dy)
            if (PixelAt(box, wxPoint(x, y + dy)) != plain)
            {
                ++inked;
                break;
            }
    return inked;
}

// A page just shown can reach the screen a frame after it settles: the grab
// counts once the page's right edge shows its own colour at row y.
wxImage PaintedScreen(wxWindow* page, const wxColour& background, int y)
{
    wxImage screen;
    gui::PumpUntil(
        [&] {
            screen = gui::ScreenPixels(page);
            return screen.IsOk() && y < screen.GetHeight() &&
                   PixelAt(screen, wxPoint(screen.GetWidth() - 1, y)) == background;
        },
        3s);
    return screen;
}

// A camera without colour adjustment reports 0x80 for every gain and hue,
// beyond its 0..14 scale: every knob goes to its end and every box shows its
// text, and the rows MAGENTA to BLUE are drawn disabled, read from the screen.
TEST_F(SettingsPagesTest, ColorOnACameraWithoutColourAdjustment)
{
    veldran::test::CamsimConfig fixedColour;
    fixedColour.family = 0x08;
    fixedColour.model = 0x01;
    Start({}, false, fixedColour);
    ASSERT_FALSE(m_record->m_colorAdjustable);
    MyEngineTab* page = OpenTab(m_panel->m_pColorTab, MyProperties::kPageColor);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(m_record->m_colorGain[0], 0x80);
    ASSERT_EQ(m_record->m_colorHue[6], 0x80);
    // A slider's track is the same grey whether it is enabled or not.
    const wxColour track128(128, 128, 128);
    for (bool gain : {true, false})
    {
        page->Scroll(0, gain ? 0 : 1000);
        Settle();
        gui::PumpUntil([] { return false; }, 100ms);
        for (int c = 0; c < CameraInfo::COLOR_COUNT; ++c)
        {
            SCOPED_TRACE(wxString::Format("%s %d", gain ? "gain" : "hue", c).ToStdString());
            const int id = gain ? color::GainId(c) : color::HueId(c);
            auto* slider = Control<MySlider>(page, id);
            auto* box = Control<wxTextCtrl>(page, id + 1);
            EXPECT_EQ(slider->GetMax(), color::FIXED_POSITIONS_MAX);
            EXPECT_EQ(slider->GetValue(), color::FIXED_POSITIONS_MAX);
            EXPECT_EQ(box->GetValue(), gain ? "200" : "7");
            const bool enabled = c == 0;
            EXPECT_EQ(slider->IsEnabled(), enabled);
            EXPECT_EQ(box->IsEnabled(), enabled);
            // The track left of the knob (at the right end), and the text in its box.
            const wxImage track = gui::ScreenPixels(slider);
            ASSERT_TRUE(track.IsOk());
            EXPECT_EQ(PixelAt(track, wxPoint(10, track.GetHeight() / 2)), track128);
            const wxImage shown = gui::ScreenPixels(box);
            ASSERT_TRUE(shown.IsOk());
            EXPECT_GT(InkedColumns(shown), 3) << "the box is blank";
        }
    }
    page->Scroll(0, 0);
    Settle();
    EXPECT_FALSE(gui::SaveScreenshot(m_frame, "color-page").empty());
}

// On every page the value boxes share one width and end at one right edge
// (read from the screen where the box's grey meets the page), and a knob at
// its slider's maximum stays clear of its box.
TEST_F(SettingsPagesTest, ValueBoxesOfAPageLineUp)
{
    Start({});
    const auto tabs = EveryTab();
    const wxColour pageBackground(36, 36, 36);
    for (const auto& [tab, index] : tabs)
    {
        MyEngineTab* page = OpenTab(tab, index);
        ASSERT_NE(page, nullptr);
        SCOPED_TRACE(page->GetName().ToStdString() + std::to_string(index));
        std::vector<std::pair<MySlider*, wxTextCtrl*>> rows;
        for (const SettingRow& row : page->Engine().Table().rows)
            if (row.kind == RowKind::Slider)
                if (auto* box = dynamic_cast<wxTextCtrl*>(page->FindControl(row.id + 1)))
                    rows.emplace_back(Control<MySlider>(page, row.id), box);
        ASSERT_GE(rows.size(), 5u);
        const wxRect first = rows[0].second->GetRect();
        for (const auto& [slider, box] : rows)
        {
            SCOPED_TRACE(box->GetId());
            const wxRect r = box->GetRect();
            EXPECT_EQ(r.width, first.width);
            EXPECT_EQ(r.GetRight(), first.GetRight());
            // The knob's ring at the maximum, and the box beside it.
            const wxRect s = slider->GetRect();
            const int ringRight = s.x + slidermath::ThumbX(s.width, slider->GetMax(), slider->GetMax()) + 6 + 1;
            EXPECT_LT(ringRight, r.x - 1);
        }
        // Where each box ends on screen: the row's last column that is not the page's.
        const wxPoint firstOnPage = page->ScreenToClient(rows[0].second->GetScreenPosition());
        const wxImage screen = PaintedScreen(page, pageBackground, firstOnPage.y + rows[0].second->GetSize().y / 2);
        ASSERT_TRUE(screen.IsOk());
        std::vector<int> ends;
        for (const auto& [slider, box] : rows)
        {
            const wxPoint onPage = page->ScreenToClient(box->GetScreenPosition());
            const int y = onPage.y + box->GetSize().y / 2;
            if (!box->IsShownOnScreen() || y < 0 || y >= screen.GetHeight())
                continue;
            // Nothing of the row lies right of its box.
            int end = screen.GetWidth() - 1;
            while (end > onPage.x && PixelAt(screen, wxPoint(end, y)) == pageBackground)
                --end;
            ends.push_back(end);
            EXPECT_EQ(end, onPage.x + box->GetSize().x - 1) << box->GetId();
        }
        EXPECT_GE(ends.size(), 3u);
        EXPECT_EQ(std::count(ends.begin(), ends.end(), ends.empty() ? -1 : ends[0]), static_cast<long>(ends.size()));
        if (index == MyProperties::kPagePicture)
        {
            EXPECT_FALSE(gui::SaveScreenshot(m_frame, "value-boxes").empty());
        }
    }
}

// ADVANCED's long combo labels are drawn in the font of every other label,
// whole.
TEST_F(SettingsPagesTest, AdvancedLabelsShareOneFont)
{
    Start({});
    MyEngineTab* page = OpenTab(m_panel->m_pAdvancedTab, MyProperties::kPageAdvanced);
    ASSERT_NE(page, nullptr);
    const wxFont font = page->FindControl(11009)->GetFont(); // GAMMA OFFSET
    for (int label : {11007, 11016, 11036, 11047, 11055})
    {
        wxWindow* window = page->FindControl(label);
        ASSERT_NE(window, nullptr) << label;
        EXPECT_EQ(window->GetFont(), font) << label;
        EXPECT_LE(window->GetTextExtent(window->GetLabel()).x, window->GetSize().x) << label;
    }
}
} // namespace
