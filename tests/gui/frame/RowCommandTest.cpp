// The camera list's row commands (firmware update, CLASS, ID, DELETE), also
// while the row's untick waits for an exchange.
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>

#include <chrono>
#include <vector>

#include "DuringAnExchange.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Update/MyUpdateDlg.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "TickFixture.h"

using namespace veldran::test;

namespace {

TEST_F(TickTest, FirmwareUpdateOfARowStartsWithItsPort)
{
    SerialCamera(3);
    m_frame->Sources().At(0).m_baudRate = 115200;
    gui::ModalCatcher boxes;
    boxes.onDialog = [](wxDialog* dialog) {
        auto* update = dynamic_cast<MyUpdateDlg*>(dialog);
        EXPECT_TRUE(update);
        if (update)
        {
            EXPECT_EQ(update->m_comPort, 3);
            EXPECT_EQ(update->m_baudRate, 115200);
            EXPECT_EQ(update->m_portSpec, "COM3:81");
            EXPECT_FALSE(update->GetPortChoice()->IsEnabled());
            EXPECT_FALSE(update->GetBaudChoice()->IsEnabled());
        }
        return static_cast<int>(wxID_CANCEL);
    };
    m_frame->GetCameraList()->RunMenuCommand(0, MyListCtrl::ID_MENU_FW_UPDATE);
    gui::PumpPending();
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].title, "Update COM3:81");
}

// The row's untick waits for the identification; meanwhile its CLASS is
// changed (the list shows COM3:91 at once) and, when asked, F/W UPDATE is
// chosen for it. Returns once the untick and the change have run.
void UntickAndChangeClassDuringTheIdentification(MyLayout2* frame, bool firmwareUpdate)
{
    MyListCtrl* list = frame->GetCameraList();
    wxTheApp->CallAfter([=] {
        EXPECT_TRUE(frame->IsBusy());
        list->CheckItem(0, false);
        list->RunMenuCommand(0, 9);
        if (firmwareUpdate)
            list->RunMenuCommand(0, MyListCtrl::ID_MENU_FW_UPDATE);
        // The list's events are taken while the exchange still runs.
        wxTheApp->ProcessPendingEvents();
        EXPECT_TRUE(frame->IsBusy());
        EXPECT_EQ(frame->Sources().At(0).m_address, "COM3:81");
    });
}

TEST_F(TickTest, FirmwareUpdateOfARowWhoseUntickWaitsChangesItsAddressAfterTheUntick)
{
    CamsimConfig slow;
    slow.replyDelayMs = 150;
    SerialCamera(3, slow);
    gui::ModalCatcher boxes(wxID_CANCEL);
    UntickAndChangeClassDuringTheIdentification(m_frame, true);
    Tick(0);
    gui::PumpUntil([this] { return !m_frame->IsBusy() && !TileOf("COM3:81"); });
    EXPECT_EQ(boxes.Seen().size(), 1u);
    EXPECT_FALSE(TileOf("COM3:81"));
    EXPECT_FALSE(SlotOf("COM3:81"));
    EXPECT_TRUE(PortIsFree(3));
    EXPECT_EQ(m_frame->Sources().At(0).m_address, "COM3:91");
    EXPECT_EQ(m_frame->Sources().At(0).m_name, "COM3:91");
}

TEST_F(TickTest, ThePropertyListShowsTheNewNameOnceAWaitingClassChangeHasRun)
{
    CamsimConfig slow;
    slow.replyDelayMs = 150;
    SerialCamera(3, slow);
    m_frame->GetCameraList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    UntickAndChangeClassDuringTheIdentification(m_frame, false);
    Tick(0);
    gui::PumpUntil([this] { return !m_frame->IsBusy() && m_frame->Sources().At(0).m_address == "COM3:91"; });
    gui::PumpPending();
    MyListCtrl* properties = m_frame->GetPropertyList();
    ASSERT_EQ(properties->GetItemCount(), 7);
    EXPECT_EQ(properties->GetItemText(0, 1), "COM3:91");
    EXPECT_EQ(properties->GetItemText(1, 1), "COM3:91");
}

struct RowChangeCase
{
    const char* name;
    int item;                      // the menu item chosen on the serial row
    std::vector<wxString> rows;    // the list's ADDRESS column afterwards
    const char* renamed;           // the row's new ADDRESS, or null
};

void PrintTo(const RowChangeCase& c, std::ostream* out)
{
    *out << c.name;
}

class RowChangeWhileItsUntickWaits : public TickTest, public testing::WithParamInterface<RowChangeCase>
{
};

// A serial camera unticked while another camera's exchange waits, then
// DELETE, CLASS or ID on its row: they wait for the untick, which gives back
// the tile, the slot and the line under the old ADDRESS; nothing goes to the
// new one.
TEST_P(RowChangeWhileItsUntickWaits, TheUntickRunsFirst)
{
    const RowChangeCase& c = GetParam();
    AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
    Tick(0);
    CamsimProcess& line = SerialCamera(3);
    Tick(1);
    ASSERT_TRUE(TileOf("COM3:81"));
    ASSERT_FALSE(PortIsFree(3));
    m_frame->CameraSelected(&m_frame->Sources().At(0));
    ASSERT_EQ(m_network->MustControl("set reply-delay 400"), "");
    const size_t lineMark = line.ReceivedCount();
    gui::ModalCatcher boxes;
    MyListCtrl* list = m_frame->GetCameraList();
    DuringAnExchange hand(*m_frame->GetSimpleWindow()->Control(), [&] {
        list->CheckItem(1, false);
        list->RunMenuCommand(1, c.item);
    });
    // The camera menu's exchange with the network camera.
    Press(m_frame->GetToolbar()->m_pOsdButton);
    ASSERT_TRUE(gui::PumpUntil([&] { return hand.Fired() && !m_frame->IsBusy(); }, std::chrono::seconds(10)));
    gui::PumpUntil([] { return false; }, std::chrono::milliseconds(200));

    EXPECT_EQ(ListColumn(0), c.rows);
    ASSERT_EQ(m_frame->Sources().Count(), static_cast<int>(c.rows.size()));
    for (size_t row = 0; row < c.rows.size(); ++row)
        EXPECT_EQ(m_frame->Sources().At(static_cast<int>(row)).m_address, c.rows[row]);
    EXPECT_FALSE(TileOf("COM3:81"));
    EXPECT_FALSE(SlotOf("COM3:81"));
    if (c.renamed)
    {
        EXPECT_FALSE(TileOf(c.renamed));
        EXPECT_FALSE(SlotOf(c.renamed));
        EXPECT_FALSE(IsTicked(1));
    }
    EXPECT_TRUE(PortIsFree(3)) << "the line is closed";
    EXPECT_TRUE(line.ReceivedSince(lineMark).empty()) << "the line got something after its untick";
    EXPECT_TRUE(TileOf("127.0.0.1:5961"));
}

INSTANTIATE_TEST_SUITE_P(
    MenuCommands, RowChangeWhileItsUntickWaits,
    testing::Values(RowChangeCase{"Delete", MyListCtrl::ID_MENU_DELETE, {"127.0.0.1:5961"}, nullptr},
                    RowChangeCase{"Class9", 9, {"127.0.0.1:5961", "COM3:91"}, "COM3:91"},
                    RowChangeCase{"Id2", 22, {"127.0.0.1:5961", "COM3:82"}, "COM3:82"}),
    [](const testing::TestParamInfo<RowChangeCase>& info) { return info.param.name; });


} // namespace
