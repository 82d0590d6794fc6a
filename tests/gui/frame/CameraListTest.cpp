// The camera list: its rows, the source table behind them, the context menu
// and its commands.
#include <wx/menu.h>

#include "FrameFixture.h"
#include "Layout/CameraList/MyListCtrl.h"

namespace {

using CameraListTest = FrameFixture;

TEST_F(CameraListTest, RowsShowAddressNameAndCode)
{
    // Adding returns the number of sources after the add, so 1 and then 2. Refusals are negative:
    // -1 for a full table and -3 for an address already listed.
    EXPECT_EQ(AddSerialSource("COM3", 3, 1), 1);
    EXPECT_EQ(AddNetworkSource("STUDIO (Cam 2)", "127.0.0.1:5961"), 2);
    EXPECT_EQ(ListColumn(0), (std::vector<wxString>{"COM3:81", "127.0.0.1:5961"}));
    EXPECT_EQ(ListColumn(1), (std::vector<wxString>{"COM3:81", "STUDIO (Cam 2)"}));
    EXPECT_EQ(ListColumn(2), (std::vector<wxString>{"81", ""}));
    EXPECT_EQ(m_log.Lines(), (std::vector<wxString>{"Found: COM3:81 IP address: COM3:81",
                                                    "Found: STUDIO (Cam 2) IP address: 127.0.0.1:5961"}));
    // The source added last becomes the current one, without any row being selected.
    EXPECT_EQ(m_frame->Sources().Current(), &m_frame->Sources().At(1));
}

TEST_F(CameraListTest, TableHoldsThirtyTwoSourcesWithUniqueAddresses)
{
    // Addresses must differ or the add is refused, so the last part runs from 1 to 32 and each add
    // returns i + 1.
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(AddNetworkSource(wxString::Format("cam %d", i), wxString::Format("127.0.0.%d:5961", i + 1)), i + 1);
    // Each successful add logs a Found line, so the log is emptied to leave only the refusal.
    m_log.Clear();
    EXPECT_EQ(AddNetworkSource("one more", "127.0.0.200:5961"), -1);
    EXPECT_EQ(m_log.Lines(), (std::vector<wxString>{"Too many Camera sources."}));
    EXPECT_EQ(m_frame->Sources().Count(), 32);
}

TEST_F(CameraListTest, SameAddressIsRefused)
{
    AddSerialSource("COM3", 3, 1);
    m_log.Clear();
    EXPECT_EQ(AddSerialSource("COM3", 3, 1), -3);
    EXPECT_EQ(m_log.Lines(), (std::vector<wxString>{"Same camera source exists: COM3:81"}));
    EXPECT_EQ(m_frame->GetCameraList()->GetItemCount(), 1);
}

TEST_F(CameraListTest, SelectingARowShowsItsFigures)
{
    AddNetworkSource("STUDIO (Cam 2)", "127.0.0.1:5961");
    // Selecting through the list control raises its selection event, and the pump lets the frame
    // fill the property list in response.
    m_frame->GetCameraList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    gui::PumpPending();
    MyListCtrl* properties = m_frame->GetPropertyList();
    // Seven rows appear even though the camera was never ticked; the video and audio figures are
    // then 0.
    ASSERT_EQ(properties->GetItemCount(), 7);
    const char* rows[][2] = {{"Name", "STUDIO (Cam 2)"}, {"URL", "127.0.0.1:5961"}, {"Video width", "0"},
                             {"Video height", "0"},      {"Audio channel", "0"},    {"Audio bits_per_sample", "0"},
                             {"Audio sample rate", "0"}};
    for (long i = 0; i < 7; ++i)
    {
        EXPECT_EQ(properties->GetItemText(i, 0), rows[i][0]);
        EXPECT_EQ(properties->GetItemText(i, 1), rows[i][1]);
    }
}

TEST_F(CameraListTest, ThePropertyListShowsTheNewNameAndUrlAfterAClassOrIdChange)
{
    AddSerialSource("COM3", 3, 1);
    AddSerialSource("COM3", 3, 2);
    MyListCtrl* list = m_frame->GetCameraList();
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    gui::PumpPending();
    MyListCtrl* properties = m_frame->GetPropertyList();
    ASSERT_EQ(properties->GetItemText(0, 1), "COM3:81");
    // The changes build on each other. Item 9 sets class 9, turning 81 into 91; item 25 sets ID 25
    // - 20 = 5 and keeps that class, giving 95. Row 0 stays selected throughout, so the property
    // list has to refresh without a new selection.
    const struct { int item; const char* address; } changes[] = {{9, "COM3:91"}, {25, "COM3:95"}};
    for (const auto& c : changes)
    {
        list->RunMenuCommand(0, c.item);
        gui::PumpPending();
        ASSERT_EQ(properties->GetItemCount(), 7) << c.address;
        EXPECT_EQ(properties->GetItemText(0, 0), "Name");
        EXPECT_EQ(properties->GetItemText(0, 1), c.address);
        EXPECT_EQ(properties->GetItemText(1, 0), "URL");
        EXPECT_EQ(properties->GetItemText(1, 1), c.address);
    }
}

TEST_F(CameraListTest, MenuOffersClassAndIdOnlyForSerialRows)
{
    AddSerialSource("COM3", 3, 1);
    AddNetworkSource("STUDIO (Cam 2)", "127.0.0.1:5961");
    MyListCtrl* list = m_frame->GetCameraList();
    std::unique_ptr<wxMenu> serial = list->BuildMenu(0);
    ASSERT_TRUE(serial);
    // The separator counts as an item. A network row lacks CLASS and ID, which leaves the 3 items
    // checked further down.
    ASSERT_EQ(serial->GetMenuItemCount(), 5u);
    EXPECT_EQ(serial->FindItemByPosition(0)->GetItemLabelText(), "CLASS");
    EXPECT_EQ(serial->FindItemByPosition(1)->GetItemLabelText(), "ID");
    EXPECT_EQ(serial->FindItemByPosition(2)->GetItemLabelText(), "DELETE");
    EXPECT_TRUE(serial->FindItemByPosition(3)->IsSeparator());
    EXPECT_EQ(serial->FindItemByPosition(4)->GetItemLabelText(), "F/W UPDATE");
    // The labels are joined into one string so that a single comparison covers their order and any
    // gaps: the classes have no 7 and no F, while the IDs run from 1 to F.
    wxString classLabels, idLabels;
    for (wxMenuItem* item : serial->FindItemByPosition(0)->GetSubMenu()->GetMenuItems())
        classLabels += item->GetItemLabelText();
    for (wxMenuItem* item : serial->FindItemByPosition(1)->GetSubMenu()->GetMenuItems())
        idLabels += item->GetItemLabelText();
    EXPECT_EQ(classLabels, "12345689ABCDE");
    EXPECT_EQ(idLabels, "123456789ABCDEF");

    std::unique_ptr<wxMenu> network = list->BuildMenu(1);
    ASSERT_EQ(network->GetMenuItemCount(), 3u);
    EXPECT_EQ(network->FindItemByPosition(0)->GetItemLabelText(), "DELETE");
    // A row that does not exist gives a null menu.
    EXPECT_FALSE(list->BuildMenu(-1));
}

// One menu choice and its outcome. The column text and the address are kept apart because they can
// differ after an ID change.
struct RenameCase
{
    const char* name;
    const char* startCode; // the row's CLASS/ID text before the change
    // Class items carry the digit itself, so 9 is class 9 and 14 is class E. ID items are 20
    // higher, so 22 is ID 2 and 35 is ID F.
    int item;              // the chosen menu item
    const char* column;    // CLASS/ID text afterwards
    const char* address;   // ADDRESS afterwards
    const char* box;       // the message box, or empty
};

class RenameTest : public FrameFixture, public testing::WithParamInterface<RenameCase>
{
};

// Row 0 is COM3:81; a network camera and a camera with code 82 on COM4 are
// listed too, and neither stands in the way.
TEST_P(RenameTest, ChangesTheCodeAndTheAddress)
{
    const RenameCase& c = GetParam();
    AddSerialSource("COM3", 3, 1);
    AddNetworkSource("STUDIO (Cam 2)", "127.0.0.1:5961");
    AddSerialSource("COM4", 4, 2);
    MyListCtrl* list = m_frame->GetCameraList();
    // Only the text in the list is replaced; the source entry still says 81. This allows starting
    // codes that adding a source would not give, such as an empty one, and shows that the command
    // works from the column text.
    list->SetItem(0, 2, c.startCode);
    // The three adds have logged their Found lines, and the check below expects a rename to log
    // nothing.
    m_log.Clear();

    gui::ModalCatcher boxes;
    list->RunMenuCommand(0, c.item);
    gui::PumpPending();

    EXPECT_EQ(list->GetItemText(0, 2), c.column);
    EXPECT_EQ(list->GetItemText(0, 0), c.address);
    EXPECT_EQ(list->GetItemText(0, 1), c.address);
    // The source table has to change along with the row: address, name and URL all take the new
    // address.
    const MyCameraSource& entry = m_frame->Sources().At(0);
    EXPECT_EQ(entry.m_address, c.address);
    EXPECT_EQ(entry.m_name, c.address);
    EXPECT_EQ(entry.m_url, c.address);
    // The camera id stays 1 in every case, even when the ID digit of the code changes.
    EXPECT_EQ(entry.m_cameraId, 1);
    EXPECT_TRUE(m_log.Lines().empty());
    // An empty string means that no box may appear, which the else branch checks.
    if (*c.box)
    {
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].message, c.box);
        EXPECT_EQ(boxes.Seen()[0].title, "Error");
    }
    else
        EXPECT_TRUE(boxes.Seen().empty());
}

// An ID from 8 to E is raised by one in the address only: ID 8 gives column 88 but COM3:89, while
// F stays F. A class change copies the column's ID digit as it is, so 88 with class 3 gives 38 in
// both places. A code shorter than two characters counts as class 0 and ID 0, so "8" with ID 3
// gives 03. Choosing the present code again is refused as a duplicate.
INSTANTIATE_TEST_SUITE_P(
    Choices, RenameTest,
    testing::Values(RenameCase{"Class9", "81", 9, "91", "COM3:91", ""},
                    RenameCase{"ClassE", "81", 14, "E1", "COM3:E1", ""},
                    RenameCase{"Id2OtherPortHasIt", "81", 22, "82", "COM3:82", ""},
                    RenameCase{"Id7", "81", 27, "87", "COM3:87", ""},
                    RenameCase{"Id8SkipsTo9", "81", 28, "88", "COM3:89", ""},
                    RenameCase{"IdDGivesE", "81", 33, "8D", "COM3:8E", ""},
                    RenameCase{"IdEGivesF", "81", 34, "8E", "COM3:8F", ""},
                    RenameCase{"IdFGivesF", "81", 35, "8F", "COM3:8F", ""},
                    RenameCase{"ClassKeepsTheLabelDigit", "88", 3, "38", "COM3:38", ""},
                    RenameCase{"ShortCodeIsClass0Id0", "", 9, "90", "COM3:90", ""},
                    RenameCase{"IdOnShortCode", "8", 23, "03", "COM3:03", ""},
                    RenameCase{"SameCodeAgain", "81", 21, "81", "COM3:81", "Same ClassID exists."},
                    RenameCase{"SameClassAgain", "81", 8, "81", "COM3:81", "Same ClassID exists."}),
    [](const testing::TestParamInfo<RenameCase>& info) { return info.param.name; });

// Item 22 asks for ID 2, which would make row 0 COM3:82, the address of row 1. The same choice
// succeeds when the camera with code 82 is on another port, so the port is part of the comparison.
TEST_F(CameraListTest, CodeOfAnotherCameraOnTheSamePortIsRefused)
{
    AddSerialSource("COM3", 3, 1);
    AddSerialSource("COM3", 3, 2);
    gui::ModalCatcher boxes;
    m_frame->GetCameraList()->RunMenuCommand(0, 22);
    gui::PumpPending();
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].message, "Same ClassID exists.");
    EXPECT_EQ(ListColumn(0), (std::vector<wxString>{"COM3:81", "COM3:82"}));
    EXPECT_EQ(m_frame->Sources().At(0).m_address, "COM3:81");
}

TEST_F(CameraListTest, TickedRowRefusesEveryCommand)
{
    AddSerialSource("COM3", 3, 1);
    MyListCtrl* list = m_frame->GetCameraList();
    // The tick is set without the frame's tick steps, as a connected row looks.
    {
        // The blocker swallows the list's events only until the closing brace, so the tick opens
        // no connection and the commands below are handled normally.
        wxEventBlocker quiet(list);
        list->CheckItem(0, true);
    }
    gui::ModalCatcher boxes;
    // Delete, firmware update, a class change and an ID change: each must be refused with its own
    // box, which makes the four counted below.
    for (int item : {MyListCtrl::ID_MENU_DELETE, MyListCtrl::ID_MENU_FW_UPDATE, 9, 22})
        list->RunMenuCommand(0, item);
    gui::PumpPending();
    ASSERT_EQ(boxes.Seen().size(), 4u);
    for (const auto& box : boxes.Seen())
    {
        EXPECT_EQ(box.message, "The camera should not be selected.");
        EXPECT_EQ(box.title, "Notice");
    }
    EXPECT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), "COM3:81");
}

TEST_F(CameraListTest, DeleteMovesTheLaterEntriesUp)
{
    AddSerialSource("COM3", 3, 1);
    AddSerialSource("COM3", 3, 2);
    AddSerialSource("COM3", 3, 3);
    MyListCtrl* list = m_frame->GetCameraList();
    {
        // This catcher answers Cancel and ends with its block, before the one that confirms the
        // delete is set up.
        gui::ModalCatcher cancel(wxID_CANCEL);
        list->RunMenuCommand(1, MyListCtrl::ID_MENU_DELETE);
        gui::PumpPending();
        ASSERT_EQ(cancel.Seen().size(), 1u);
        EXPECT_EQ(cancel.Seen()[0].message, "Delete the camera?");
        EXPECT_EQ(cancel.Seen()[0].title, "Delete");
    }
    EXPECT_EQ(m_frame->Sources().Count(), 3);
    gui::ModalCatcher ok;
    list->RunMenuCommand(1, MyListCtrl::ID_MENU_DELETE);
    gui::PumpPending();
    // Deleting the middle row moves COM3:83 from index 2 to index 1 in both the list and the
    // table, leaving index 2 free.
    EXPECT_EQ(ListColumn(0), (std::vector<wxString>{"COM3:81", "COM3:83"}));
    ASSERT_EQ(m_frame->Sources().Count(), 2);
    EXPECT_EQ(m_frame->Sources().At(0).m_address, "COM3:81");
    EXPECT_EQ(m_frame->Sources().At(1).m_address, "COM3:83");
    EXPECT_TRUE(m_frame->Sources().At(2).IsFree());
    // The current source, the newest one, moved up with its entry.
    EXPECT_EQ(m_frame->Sources().Current(), &m_frame->Sources().At(1));

    // The freed entry is used again: the new source becomes the third and lands at index 2, with
    // no gap before it.
    EXPECT_EQ(AddSerialSource("COM3", 3, 4), 3);
    EXPECT_EQ(ListColumn(0), (std::vector<wxString>{"COM3:81", "COM3:83", "COM3:84"}));
    EXPECT_EQ(m_frame->Sources().At(2).m_address, "COM3:84");
}

// The property list shows the selected row's figures: a deleted selected row
// takes them along, another row's delete leaves them.
TEST_F(CameraListTest, ThePropertyListFollowsTheListThroughADelete)
{
    struct Case
    {
        const char* name;
        long selected;
        long deleted;
        wxString shownName; // the property list's Name afterwards, empty for none
    };
    // In the second case the selected camera moves from row 1 to row 0 when the row above it goes,
    // and its figures must still be shown.
    const Case cases[] = {
        {"the selected row", 0, 0, ""},
        {"another row", 1, 0, "COM3:82"},
    };
    // Both cases run on the same frame, so each round has to end with an empty table or the next
    // adds would be refused as duplicates.
    for (const Case& c : cases)
    {
        AddSerialSource("COM3", 3, 1);
        AddSerialSource("COM3", 3, 2);
        MyListCtrl* list = m_frame->GetCameraList();
        list->SetItemState(c.selected, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        gui::PumpPending();
        MyListCtrl* properties = m_frame->GetPropertyList();
        ASSERT_EQ(properties->GetItemCount(), 7) << c.name;
        gui::ModalCatcher ok;
        list->RunMenuCommand(c.deleted, MyListCtrl::ID_MENU_DELETE);
        gui::PumpPending();
        EXPECT_EQ(m_frame->Sources().Count(), 1) << c.name;
        if (c.shownName.empty())
            EXPECT_EQ(properties->GetItemCount(), 0) << c.name;
        else
        {
            ASSERT_EQ(properties->GetItemCount(), 7) << c.name;
            EXPECT_EQ(properties->GetItemText(0, 1), c.shownName) << c.name;
        }
        // Removes the remaining camera; the catcher from above is still in scope and confirms this
        // delete as well.
        list->RunMenuCommand(0, MyListCtrl::ID_MENU_DELETE);
        gui::PumpPending();
        ASSERT_EQ(m_frame->Sources().Count(), 0) << c.name;
    }
}

// The property list is of the same class as the camera list, so it accepts the same commands. A
// delete there takes away one of its own rows, 7 down to 6, and must not be taken for the camera
// with the same row number.
TEST_F(CameraListTest, PropertyListCommandsLeaveTheCamerasAlone)
{
    AddSerialSource("COM3", 3, 1);
    AddSerialSource("COM3", 3, 2);
    // Filled directly, without selecting a row in the camera list.
    m_frame->Lists().ShowFigures(0);
    MyListCtrl* properties = m_frame->GetPropertyList();
    gui::ModalCatcher ok;
    properties->RunMenuCommand(0, MyListCtrl::ID_MENU_DELETE);
    properties->RunMenuCommand(0, MyListCtrl::ID_MENU_FW_UPDATE);
    gui::PumpPending();
    EXPECT_EQ(properties->GetItemCount(), 6);
    EXPECT_EQ(m_frame->Sources().Count(), 2);
    EXPECT_EQ(ListColumn(0), (std::vector<wxString>{"COM3:81", "COM3:82"}));
    EXPECT_EQ(m_frame->Sources().At(0).m_address, "COM3:81");
    EXPECT_EQ(m_frame->Sources().At(1).m_address, "COM3:82");
    // Only the delete question was asked; no update dialog opened for a camera.
    EXPECT_EQ(ok.Seen().size(), 1u);
}

TEST_F(CameraListTest, ClassIdOnARowThatIsNoSerialCameraIsLogged)
{
    // A network camera whose host happens to contain "COM" is offered the submenus.
    AddNetworkSource("Studio", "COMPANY-CAM:5961");
    MyListCtrl* list = m_frame->GetCameraList();
    ASSERT_EQ(list->BuildMenu(0)->GetMenuItemCount(), 5u);
    m_log.Clear();
    // Offering the submenu and carrying out the change are decided separately: the text COM is
    // enough for the menu, but the command finds no serial camera behind the row, logs that and
    // leaves the row unchanged.
    list->RunMenuCommand(0, 9);
    EXPECT_EQ(m_log.Lines(), (std::vector<wxString>{"Invalid camera name"}));
    EXPECT_EQ(list->GetItemText(0, 0), "COMPANY-CAM:5961");
    EXPECT_EQ(list->GetItemText(0, 2), "");
}

// The row is checked before anything else is done with it, so -1 ends in a log line even though
// the list is empty.
TEST_F(CameraListTest, CommandWithoutARowIsLogged)
{
    m_frame->GetCameraList()->RunMenuCommand(-1, MyListCtrl::ID_MENU_DELETE);
    EXPECT_EQ(m_log.Lines(), (std::vector<wxString>{"Invalid row: -1"}));
}

} // namespace
