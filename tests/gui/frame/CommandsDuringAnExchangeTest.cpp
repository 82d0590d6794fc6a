// The camera list's commands chosen while another camera's exchange runs:
// their boxes and dialogs open once it has ended, each for the row it was
// chosen on, wherever that row stands by then.
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/dialog.h>

#include <chrono>
#include <vector>

#include <gtk/gtk.h>
#include <wx/menu.h>

#include "DuringAnExchange.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Video/MySimpleWindow.h"
#include "TickFixture.h"
#include "support/gui/WidgetTestSupport.h"

using namespace veldran::test;

namespace {

class CommandsDuringAnExchange : public TickTest
{
protected:
    // A ticked network camera above three unticked serial rows; its camera
    // menu's exchange waits for the simulator's slow reply.
    void SetUpRows()
    {
        AddNetworkSource("SIM (Cam 1)", "127.0.0.1:5961");
        Tick(0);
        for (int id = 1; id <= 3; ++id)
            AddSerialSource("COM3", 3, id);
        m_frame->CameraSelected(&m_frame->Sources().At(0));
        ASSERT_EQ(m_network->MustControl("set reply-delay 400"), "");
    }

    // Runs hand once inside the camera menu's exchange, then waits until every
    // box and dialog it asked for has been answered.
    void DuringTheCameraMenu(std::function<void()> hand, size_t modals)
    {
        DuringAnExchange during(*m_frame->GetSimpleWindow()->Control(), std::move(hand));
        Press(m_frame->GetToolbar()->m_pOsdButton);
        ASSERT_TRUE(gui::PumpUntil([&] { return during.Fired() && !m_frame->IsBusy() && m_opened.size() >= modals; },
                                   std::chrono::seconds(10)));
        gui::PumpPending();
    }

    std::vector<wxString> TableAddresses() const
    {
        std::vector<wxString> addresses;
        for (int i = 0; i < m_frame->Sources().Count(); ++i)
            addresses.push_back(m_frame->Sources().At(i).m_address);
        return addresses;
    }

    // Each box or dialog as it opens: its title and whether an exchange ran then.
    void CatchModals(gui::ModalCatcher& catcher)
    {
        catcher.onDialog = [this](wxDialog* dialog) {
            m_opened.push_back(dialog->GetTitle());
            m_insideAnExchange |= m_frame->IsBusy();
            return static_cast<int>(dialog->GetTitle().StartsWith("Update") ? wxID_CANCEL : wxID_OK);
        };
    }

    std::vector<wxString> m_opened;
    bool m_insideAnExchange = false;
};

TEST_F(CommandsDuringAnExchange, TwoDeletesDeleteTheTwoRowsTheyWereChosenOn)
{
    ASSERT_NO_FATAL_FAILURE(SetUpRows());
    gui::ModalCatcher boxes;
    CatchModals(boxes);
    MyListCtrl* list = m_frame->GetCameraList();
    ASSERT_NO_FATAL_FAILURE(DuringTheCameraMenu(
        [list] {
            list->RunMenuCommand(1, MyListCtrl::ID_MENU_DELETE);
            list->RunMenuCommand(2, MyListCtrl::ID_MENU_DELETE);
        },
        2));
    EXPECT_FALSE(m_insideAnExchange);
    const std::vector<wxString> left{"127.0.0.1:5961", "COM3:83"};
    EXPECT_EQ(ListColumn(0), left);
    EXPECT_EQ(TableAddresses(), left);
}

// A DELETE above them waits for its box; the CLASS change renames its own row
// at once, and the update dialog opens once the exchange has ended, for its own row.
TEST_F(CommandsDuringAnExchange, ClassChangeAndFirmwareUpdateActOnTheirOwnRows)
{
    ASSERT_NO_FATAL_FAILURE(SetUpRows());
    gui::ModalCatcher boxes;
    CatchModals(boxes);
    MyListCtrl* list = m_frame->GetCameraList();
    ASSERT_NO_FATAL_FAILURE(DuringTheCameraMenu(
        [list] {
            list->RunMenuCommand(1, MyListCtrl::ID_MENU_DELETE);
            list->RunMenuCommand(2, 9); // CLASS 9: COM3:92
            list->RunMenuCommand(3, MyListCtrl::ID_MENU_FW_UPDATE);
        },
        2));
    EXPECT_FALSE(m_insideAnExchange);
    EXPECT_EQ(m_opened, (std::vector<wxString>{"Delete", "Update COM3:83"}));
    const std::vector<wxString> left{"127.0.0.1:5961", "COM3:92", "COM3:83"};
    EXPECT_EQ(ListColumn(0), left);
    EXPECT_EQ(TableAddresses(), left);
}

// F/W UPDATE chosen while a serial camera's identification waits for its
// slow reply: the dialog opens only once that exchange has ended.
TEST_F(CommandsDuringAnExchange, FirmwareUpdateDuringASerialWaitOpensItsDialogAfterIt)
{
    CamsimConfig slow;
    slow.replyDelayMs = 150;
    SerialCamera(3, slow);
    AddSerialSource("COM4", 4, 1);
    gui::ModalCatcher boxes;
    CatchModals(boxes);
    MyListCtrl* list = m_frame->GetCameraList();
    bool chosenInsideAnExchange = false;
    wxTheApp->CallAfter([&] {
        chosenInsideAnExchange = m_frame->IsBusy();
        list->RunMenuCommand(1, MyListCtrl::ID_MENU_FW_UPDATE);
    });
    Tick(0);
    ASSERT_TRUE(gui::PumpUntil([&] { return !m_opened.empty() && !m_frame->IsBusy(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(chosenInsideAnExchange);
    EXPECT_FALSE(m_insideAnExchange);
    EXPECT_EQ(m_opened, std::vector<wxString>{"Update COM4:81"});
}

// A right click during the exchange: the menu opens once it has ended.
TEST_F(CommandsDuringAnExchange, TheContextMenuOpensOnceTheExchangeHasEnded)
{
    ASSERT_NO_FATAL_FAILURE(SetUpRows());
    MyListCtrl* list = m_frame->GetCameraList();
    bool opened = false;
    bool openedInsideAnExchange = false;
    list->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        opened = true;
        openedInsideAnExchange = m_frame->IsBusy();
        // Taken down as the Escape key would.
        if (event.GetMenu() != nullptr)
            gtk_menu_shell_deactivate(GTK_MENU_SHELL(event.GetMenu()->m_menu));
    });
    wxRect item;
    ASSERT_TRUE(list->GetItemRect(2, item));
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    bool clickedInsideAnExchange = false;
    ASSERT_NO_FATAL_FAILURE(DuringTheCameraMenu(
        [&] {
            widgettest::RightClick(list, item.GetPosition() + wxPoint(10, item.GetHeight() / 2));
            clickedInsideAnExchange = m_frame->IsBusy();
        },
        0));
    ASSERT_TRUE(gui::PumpUntil([&] { return opened; }));
    EXPECT_TRUE(clickedInsideAnExchange);
    EXPECT_FALSE(openedInsideAnExchange);
}

} // namespace
