// The properties panel: its controls before and after a selection, the tab
// row and its block reads, against the camera simulator with real clicks.
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/simplebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <functional>
#include <map>

#include "Camera/CameraInfo.h"
#include "Common/CameraTypes.h"
#include "Discovery/MyCameraSource.h"
#include "Layout/Pages/MyEngineTab.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MyCombo.h"
#include "Settings/ColorPage.h"
#include "Settings/SettingsEngine.h"
#include "PanelFixture.h"
#include "SimCameraSource.h"
#include "support/GuiHarness.h"

using namespace widgettest;

namespace {

// The fifth byte is the block's number. BASIC reads block 0, PICTURE 1, ADVANCED 2 and COLOR both
// 3 and 4.
const std::vector<uint8_t> kBlock[5] = {Bytes("81 19 7E 7E 00 FF"), Bytes("81 19 7E 7E 01 FF"),
                                        Bytes("81 19 7E 7E 02 FF"), Bytes("81 19 7E 7E 03 FF"),
                                        Bytes("81 19 7E 7E 04 FF")};
// PICTURE's read: its block, then whether EXP. COMP. is on (the block does not say).
const std::vector<std::vector<uint8_t>> kPictureRead{kBlock[1], Bytes("81 09 04 3E FF")};
constexpr int kLabel = 9140; // of a row each test page gets

// Gives each page of the panel one extra row and offers red as a marker colour: labels painted red
// before a click show afterwards which page was whitened. The rows exist only on the panel built
// in SetUp, so a test here that called MakePanel would lose them.
class PanelTest : public PanelFixture
{
protected:
    void SetUp() override
    {
        PanelFixture::SetUp();
        for (int i = 0; i < MyProperties::kPageCount; ++i)
        {
            MyControlTabBase* page = m_panel->Page(i);
            // The row takes three ids, the one given and its two neighbours, and each page gets
            // the same ones on purpose, so a lookup that strays to another page can be noticed.
            page->AddSliderRow(page->PageSizer(), kLabel + 1, 9, 24, "PT SPEED", wxColour(128, 128, 128),
                               *wxNORMAL_FONT);
            page->FinishLayout();
        }
    }

    // The controls that are disabled until a camera is selected. The info text is left out because
    // it is enabled from the start.
    std::vector<wxWindow*> KeypadAndTabs() const
    {
        KeypadControls& k = m_panel->Keypad();
        std::vector<wxWindow*> all(std::begin(k.m_pDigitButtons), std::end(k.m_pDigitButtons));
        for (wxWindow* w : std::initializer_list<wxWindow*>{
                 k.m_pNumberText, k.m_pBankCombo, k.m_pPresetButton, k.m_pClearButton, k.m_pSwingButton,
                 k.m_pPatternButton, k.m_pGroupButton, k.m_pSetButton, m_panel->m_pBasicTab, m_panel->m_pPictureTab,
                 m_panel->m_pAdvancedTab, m_panel->m_pColorTab, m_panel->m_pSimpleBook})
            all.push_back(w);
        return all;
    }

    // A label the page's reset whitens.
    wxWindow* ResetLabel(int page) const
    {
        // Relies on each page being a MyEngineTab whose table names at least one reset label; a
        // failed cast would give null.
        auto* tab = dynamic_cast<MyEngineTab*>(m_panel->Page(page));
        return tab->FindControl(tab->Engine().Table().resetLabelIds.front());
    }
    wxColour LabelColour(int page) const { return ResetLabel(page)->GetForegroundColour(); }
    void PaintLabelsRed()
    {
        for (int i = 0; i < MyProperties::kPageCount; ++i)
            ResetLabel(i)->SetForegroundColour(*wxRED);
    }
    int Shown() const { return m_panel->m_pSimpleBook->GetSelection(); }
};

TEST_F(PanelTest, BuiltDisabledUntilACameraIsSelectedThenShowsItInYellow)
{
    EXPECT_EQ(m_panel->GetName(), "MyProperties");
    EXPECT_EQ(m_panel->GetBackgroundColour(), wxColour(120, 120, 120));
    EXPECT_EQ(m_panel->GetMinSize().x, 300);
    for (wxWindow* w : KeypadAndTabs())
        EXPECT_FALSE(w->IsEnabled()) << w->GetName();
    EXPECT_TRUE(m_panel->m_pInfoText->IsEnabled());
    EXPECT_FALSE(m_panel->m_pInfoText->IsEditable());
    EXPECT_TRUE(m_panel->m_pInfoText->IsEmpty());
    EXPECT_TRUE(m_panel->m_pBasicTab->IsPressed());
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(m_panel->CurrentPage(), m_panel->Page(0));
    EXPECT_EQ(m_panel->m_pSimpleBook->GetName(), "m_pSimpleBook");
    // The book's page order, which is not the order of the tabs on screen: index 1 is PICTURE's
    // page, named Preset here, and COLOR comes last.
    const wxString texts[] = {"Basic", "Preset", "Advanced", "Color"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_panel->m_pSimpleBook->GetPageText(i), texts[i]);

    // Names, choices and the keypad grid as the operator sees it.
    KeypadControls& k = m_panel->Keypad();
    for (int digit = 0; digit <= 9; ++digit)
        EXPECT_EQ(k.Key(digit)->GetName(), wxString::Format("%d", digit));
    EXPECT_EQ(k.m_pSetButton->GetName(), "button");
    EXPECT_TRUE(k.m_pSetButton->IsToggle());
    EXPECT_FALSE(k.m_pPresetButton->IsToggle());
    EXPECT_EQ(k.m_pNumberText->GetValue(), "NUMBER");
    EXPECT_FALSE(k.m_pNumberText->IsEditable());
    // 0 to 250 in steps of ten: 26 banks, each covering ten numbers with the digits.
    ASSERT_EQ(k.m_pBankCombo->GetCount(), 26u);
    EXPECT_EQ(k.m_pBankCombo->GetString(0), "0");
    EXPECT_EQ(k.m_pBankCombo->GetString(25), "250");
    EXPECT_EQ(k.m_pBankCombo->GetValue(), "0");
    EXPECT_TRUE(k.m_pBankCombo->HasFlag(wxCB_READONLY));
    EXPECT_EQ(k.Key(4)->GetPosition().y, k.Key(6)->GetPosition().y);
    EXPECT_LT(k.Key(1)->GetPosition().x, k.Key(2)->GetPosition().x);
    EXPECT_LT(k.Key(9)->GetPosition().y, k.Key(0)->GetPosition().y);
    EXPECT_EQ(k.m_pNumberText->GetPosition().y, k.Key(0)->GetPosition().y);
    EXPECT_LT(k.m_pPresetButton->GetPosition().y, k.m_pPatternButton->GetPosition().y);
    // Tabs on screen: BASIC, PICTURE, COLOR, ADVANCED.
    EXPECT_LT(m_panel->m_pBasicTab->GetPosition().x, m_panel->m_pPictureTab->GetPosition().x);
    EXPECT_LT(m_panel->m_pPictureTab->GetPosition().x, m_panel->m_pColorTab->GetPosition().x);
    EXPECT_LT(m_panel->m_pColorTab->GetPosition().x, m_panel->m_pAdvancedTab->GetPosition().x);
    EXPECT_EQ(m_panel->m_pColorTab->GetSize(), wxSize(68, 30));

    CameraInfo* record = SelectSimulatedCamera();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->m_model, "VP-601");
    const wxString info = CameraAddress() + "\nModel: VP-601, ROM: 0100";
    EXPECT_EQ(m_panel->m_pInfoText->GetValue(), info);
    wxTextAttr style;
    ASSERT_TRUE(m_panel->m_pInfoText->GetStyle(2, style));
    EXPECT_EQ(style.GetTextColour(), *wxYELLOW);
    for (wxWindow* w : KeypadAndTabs())
        EXPECT_TRUE(w->IsEnabled()) << w->GetName();
    EXPECT_TRUE(m_panel->m_pInfoText->IsEditable());
    EXPECT_EQ(m_panel->Page(0)->m_pCamera, record);
    // The page gets both: the live record as a pointer and a copy as the saved values to compare
    // against.
    EXPECT_EQ(m_panel->Page(0)->m_saved.m_address, CameraAddress());
    gui::SaveScreenshot(m_frame, "panel-selected");
}

TEST_F(PanelTest, TabClicksReadTheirBlocksAndWhitenTheLabels)
{
    CameraInfo* record = SelectSimulatedCamera();
    ASSERT_TRUE(record);
    // Changed at the camera after the selection, so the 17 checked at the end can only have come
    // from a later read.
    ASSERT_EQ(m_camera->MustControl("set shutter 17"), "");
    struct Case
    {
        MyButton* tab;
        int page;
        std::vector<std::vector<uint8_t>> blocks;
    };
    // BASIC comes last: its page is shown at the start, and its block must be read after the
    // shutter change for the final checks.
    const std::vector<Case> cases = {
        {m_panel->m_pPictureTab, 1, kPictureRead},
        {m_panel->m_pColorTab, 3, {kBlock[3], kBlock[4]}},
        {m_panel->m_pAdvancedTab, 2, {kBlock[2]}},
        {m_panel->m_pBasicTab, 0, {kBlock[0]}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tab->GetLabel());
        PaintLabelsRed();
        const size_t before = Received().size();
        ClickCentre(c.tab);
        ASSERT_TRUE(WaitForReceived(before + c.blocks.size()));
        EXPECT_EQ(ReceivedSince(before), c.blocks);
        EXPECT_EQ(Shown(), c.page);
        EXPECT_EQ(m_panel->CurrentPage(), m_panel->Page(c.page));
        EXPECT_TRUE(c.tab->IsPressed());
        EXPECT_EQ(LabelColour(c.page), wxColour(255, 255, 255));
        EXPECT_EQ(m_panel->Page(c.page)->m_pCamera, record);
        EXPECT_EQ(m_panel->Page(c.page)->m_saved.m_address, CameraAddress());
        EXPECT_FALSE(wxIsBusy());
    }
    // BASIC's block carries the shutter the camera now has.
    EXPECT_EQ(m_panel->Page(0)->m_saved.m_shutter, 17);
    EXPECT_EQ(record->m_shutter, 17);
}

TEST_F(PanelTest, WithoutACameraBasicKeepsThePageAndTheOthersShowTheirsUnread)
{
    // The tabs are disabled until a selection; their handlers still guard.
    for (MyButton* tab : {m_panel->m_pBasicTab, m_panel->m_pPictureTab, m_panel->m_pAdvancedTab,
                          m_panel->m_pColorTab})
        tab->Enable();
    const size_t before = Received().size();
    // Unlike BASIC below, COLOR changes the page even without a camera; it just reads nothing.
    ClickCentre(m_panel->m_pColorTab);
    EXPECT_EQ(Shown(), 3);
    ClickCentre(m_panel->m_pBasicTab);
    // The page stays at COLOR's although the BASIC tab is now pressed: tab and page can disagree
    // while no camera is selected.
    EXPECT_EQ(Shown(), 3);
    EXPECT_EQ(m_panel->CurrentPage(), m_panel->Page(3));
    EXPECT_TRUE(m_panel->m_pBasicTab->IsPressed());
    ClickCentre(m_panel->m_pAdvancedTab);
    EXPECT_EQ(Shown(), 2);
    WaitForReceived(before + 1, 300);
    EXPECT_EQ(Received().size(), before);
}

TEST_F(PanelTest, SilentCameraLeavesPageLabelsAndSnapshotAndNoBusyCursor)
{
    CameraInfo* record = SelectSimulatedCamera();
    ASSERT_TRUE(record);
    // Moves off BASIC first, while the camera still answers, so every case below switches to a
    // page other than the one shown.
    ClickCentre(m_panel->m_pPictureTab);
    ASSERT_EQ(Shown(), 1);
    // A value only a read could bring in; that the record does not hold 5 at the end shows that
    // none got through.
    ASSERT_EQ(m_camera->MustControl("set shutter 5"), "");
    // Silences all block reads at once, since 81 19 7E 7E is common to them; messages without that
    // run are not affected.
    ASSERT_EQ(m_camera->MustControl("fault silence match=197E7E"), "");

    struct Case
    {
        MyButton* tab;
        int page;
    };
    for (const Case& c : {Case{m_panel->m_pColorTab, 3}, Case{m_panel->m_pAdvancedTab, 2},
                          Case{m_panel->m_pBasicTab, 0}, Case{m_panel->m_pPictureTab, 1}})
    {
        SCOPED_TRACE(c.tab->GetLabel());
        PaintLabelsRed();
        // A copy, taken before the click, to show that a failed read leaves the saved values
        // alone.
        const CameraInfo saved = m_panel->Page(c.page)->m_saved;
        ClickCentre(c.tab);
        EXPECT_EQ(Shown(), c.page);
        // The page shown is the page a selection hands its record to.
        EXPECT_EQ(m_panel->CurrentPage(), m_panel->Page(c.page));
        // No reset: the labels show the record against the saved values kept,
        // where nothing differs.
        EXPECT_EQ(LabelColour(c.page), wxColour(255, 255, 255));
        EXPECT_EQ(m_panel->Page(c.page)->m_saved.m_address, saved.m_address);
        EXPECT_EQ(m_panel->Page(c.page)->m_saved.m_shutter, saved.m_shutter);
        // It drives the selected camera, with the values the program holds.
        EXPECT_EQ(m_panel->Page(c.page)->m_pCamera, record);
        EXPECT_FALSE(wxIsBusy());
    }
    EXPECT_NE(record->m_shutter, 5);

    // The next selection reaches the page BASIC showed.
    ClickCentre(m_panel->m_pBasicTab);
    ASSERT_EQ(Shown(), 0);
    // Cleared so that the pointer found afterwards can only come from the new selection.
    m_panel->Page(0)->m_pCamera = nullptr;
    ASSERT_TRUE(m_panel->Control().SelectCamera(CameraAddress()));
    EXPECT_EQ(m_panel->Page(0)->m_pCamera, record);
}

// Runs action from inside the event loop as soon as arrived() holds: once the
// camera has the inquiry, so the exchange surely waits, however slow the build.
class WhenArrived : public wxTimer
{
public:
    WhenArrived(std::function<bool()> arrived, std::function<void()> action)
        : m_arrived(std::move(arrived)), m_action(std::move(action))
    {
        // Polls every 5 ms, but only while events are being handled, which includes the time an
        // exchange waits for its reply.
        Start(5);
    }
    void Notify() override
    {
        if (done || !m_arrived())
            return;
        // Stopped before the action, which may itself handle events and would otherwise be started
        // a second time.
        Stop();
        m_action();
        // Set last, so whoever waits for done knows that the action has finished.
        done = true;
    }
    bool done = false;

private:
    std::function<bool()> m_arrived;
    std::function<void()> m_action;
};

// Two ways a read can be disturbed: a second tab click, which is refused, and a change of camera,
// after which the page must show the new record and not the one that was read.
TEST_F(PanelTest, OneReadAtATimeAndAReadShownOnlyForTheRecordStillCurrent)
{
    CameraInfo* record = SelectSimulatedCamera();
    ASSERT_TRUE(record);
    ASSERT_EQ(m_camera->MustControl("set reply-delay 700"), "");

    // COLOR clicked while PICTURE reads: refused, PICTURE stays.
    size_t before = Received().size();
    // Arms a click on COLOR 200 ms after PICTURE's, well inside the 700 ms the first reply takes.
    ClickFromOutsideDuring(m_panel->m_pPictureTab, m_panel->m_pColorTab, 200);
    ClickCentre(m_panel->m_pPictureTab);
    // PICTURE sends two messages, together about 1400 ms of delay; a third would be COLOR's, so
    // the wait runs to its deadline of 2200 ms.
    WaitForReceived(before + 3, 2200);
    EXPECT_EQ(ReceivedSince(before), kPictureRead);
    Settle();
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(m_panel->m_pPictureTab->IsPressed());
    EXPECT_FALSE(m_panel->m_pColorTab->IsPressed());
    EXPECT_EQ(m_panel->Page(1)->m_pCamera, record);

    // Another camera selected during the read: the read record is not shown.
    veldran::test::CamsimConfig config = m_config;
    // Another loopback address with the same port, so the two cameras differ by address alone.
    config.address = "127.0.0.2";
    config.port = m_camera->UdpPort();
    std::string error;
    auto secondCamera = veldran::test::CamsimProcess::Start(config, &error);
    ASSERT_TRUE(secondCamera) << error;
    ASSERT_EQ(m_camera->MustControl("set reply-delay 0"), "");
    const wxString secondAddress = wxString::Format("127.0.0.2:%d", m_camera->UdpPort());
    std::unique_ptr<SerialPort> noLine;
    CameraInfo* secondSlot = nullptr;
    // A fatal failure inside a helper only leaves the helper; the macro makes it end this test
    // too.
    ASSERT_NO_FATAL_FAILURE(
        veldran::test::AddSimCamera(*secondCamera, false, noLine, m_panel->Control(), secondSlot, secondAddress));
    // Adding a camera must not have selected it, or the read below would not begin with the first
    // record.
    ASSERT_EQ(m_panel->Control().Current().Record(), record);
    ASSERT_EQ(m_camera->MustControl("set reply-delay 700"), "");
    PaintLabelsRed();
    const size_t sent = Received().size();
    // Selects the second camera as soon as ADVANCED's inquiry has arrived, while its reply is
    // still 700 ms away.
    WhenArrived select([&] { return Received().size() > sent; },
                       [&] { m_panel->Control().SelectCamera(secondAddress); });
    ClickCentre(m_panel->m_pAdvancedTab);
    // The local variables are captured by reference, so the selection has to be finished before
    // they go out of scope.
    ASSERT_TRUE(gui::PumpUntil([&] { return select.done; }));
    Settle();
    CameraInfo* otherSlot = m_panel->Control().Current().Record();
    ASSERT_NE(otherSlot, record);
    EXPECT_EQ(otherSlot->m_address, secondAddress);
    EXPECT_EQ(m_panel->Page(2)->m_pCamera, otherSlot);
    // The camera selected has no saved values on this page: nothing is red.
    EXPECT_EQ(LabelColour(2), wxColour(255, 255, 255));
    EXPECT_TRUE(m_panel->Page(2)->m_saved.m_address.empty());
}

TEST_F(PanelTest, EveryLookupByIdReachesTheControlOfItsOwnPage)
{
    // The test rows give every page the same ids: list what repeats.
    std::map<int, std::vector<wxWindow*>> byId;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        // Negative ids are those wxWidgets hands out itself; they are not meant for lookups.
        if (w->GetId() >= 0)
            byId[w->GetId()].push_back(w);
        for (wxWindow* child : w->GetChildren())
            walk(child);
    };
    walk(m_panel);
    // Filled in ascending order, since the map is sorted by id; the expected list has to be
    // ascending too.
    std::vector<int> repeated;
    for (const auto& [id, windows] : byId)
        if (windows.size() > 1)
            repeated.push_back(id);
    // COLOR's SAVE and REVERT share one id on their own page.
    EXPECT_EQ(repeated, (std::vector<int>{kLabel, kLabel + 1, kLabel + 2, color::ID_COLOR_SAVE_REVERT}));

    for (int id : {kLabel, kLabel + 1, kLabel + 2})
        for (int i = 0; i < MyProperties::kPageCount; ++i)
        {
            MyControlTabBase* page = m_panel->Page(i);
            ASSERT_TRUE(page->FindControl(id));
            // The parent tells the pages apart, as the ids cannot.
            EXPECT_EQ(page->FindControl(id)->GetParent(), page) << id;
        }
    // A reset of one page whitens its own label only.
    CameraInfo* record = SelectSimulatedCamera();
    PaintLabelsRed();
    ClickCentre(m_panel->m_pColorTab);
    ASSERT_EQ(Shown(), 3);
    ASSERT_EQ(m_panel->Page(3)->m_pCamera, record);
    // Page 3 is COLOR's; the others must still have the red painted before the click.
    for (int i = 0; i < MyProperties::kPageCount; ++i)
        EXPECT_EQ(LabelColour(i), i == 3 ? wxColour(255, 255, 255) : wxColour(255, 0, 0)) << i;
}

} // namespace
