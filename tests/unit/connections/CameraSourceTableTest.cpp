// The camera-source table with the camera list and the tiles played by the
// test: the list raises its tick events as the toolkit's does (also for the
// program's own changes), serial lines are pseudo-terminals.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "Connections/CameraSourceTable.h"
#include "Connections/PendingSteps.h"
#include "Connections/SourceTableView.h"
#include "Platform/Serial/SerialPort.h"
#include "Platform/Serial/SharedSerialLines.h"
#include "support/serial/PtyPair.h"
#include "support/IdleLoop.h"
#include "support/RecordingLog.h"

namespace {

using Step = PendingSteps::Step;

// The type is left at its default; tests that need a serial source set it afterwards.
MyCameraSource NetworkSource(const wxString& address)
{
    MyCameraSource source;
    source.m_name = "Camera " + address;
    source.m_address = address;
    source.m_url = address;
    return source;
}

// Copies into a vector so that a list can be compared with an expected one in a single check.
std::vector<wxString> Names(const wxArrayString& names)
{
    return std::vector<wxString>(names.begin(), names.end());
}

// The fixture plays the parties around the table: the camera list (m_rows), the tiles (m_tiles)
// and the host of the waiting steps. Click enters the table through RowTicked or RowUnticked, and
// the table answers through OpenPort, AddTile and RemoveTile. While m_exchange is on, changes that
// must wait are left with m_pending; once it is off, m_loop.Run brings them back through RunStep.
class CameraSourceTableTest : public testing::Test, public SourceTableView, public PendingSteps::Host
{
protected:
    struct Row
    {
        wxString address;
        int id;
        bool ticked;
    };

    // The operator's click: the list changes the tick, then tells the table.
    void Click(long row, bool ticked)
    {
        // The tick is stored before the table is told, since the table reads it back through
        // IsRowTicked.
        m_rows[row].ticked = ticked;
        if (ticked)
            m_table.RowTicked(row);
        else
            m_table.RowUnticked(row);
    }

    // 10.0.0.1, 10.0.0.2, ... on from the last one added.
    void AddNetworkSources(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const int expected = m_table.Count() + 1;
            // Add returns the number of sources after the addition. The running number gives each
            // call a new address, as a repeated one would be refused.
            EXPECT_EQ(m_table.Add(NetworkSource(wxString::Format("10.0.0.%d", ++m_networkSources)), -1), expected);
        }
    }

    std::vector<wxString> Addresses() const
    {
        std::vector<wxString> addresses;
        for (const Row& row : m_rows)
            addresses.push_back(row.address);
        return addresses;
    }

    // SourceTableView
    void AppendRow(const MyCameraSource& source, int id) override { m_rows.push_back({source.m_address, id, false}); }
    bool IsRowTicked(long row) const override { return m_rows[row].ticked; }
    // Goes through Click, so the table gets RowUnticked while it is still inside its own call and
    // has to tell its own change from the operator's.
    void ClearTick(long row) override { Click(row, false); }
    void DeleteRows() override
    {
        // Rows still ticked raise their untick before they go, so the table hears of unticks in
        // the middle of clearing itself.
        for (long row = 0; row < static_cast<long>(m_rows.size()); ++row)
            if (m_rows[row].ticked)
                Click(row, false);
        m_rows.clear();
    }
    void DeleteRow(long row) override { m_rows.erase(m_rows.begin() + row); }
    // Reads the name at the moment of the call, so the table has to update the entry before it
    // tells the view.
    void SourceChanged(long row) override { m_changed.push_back(m_table.At(row).m_name); }
    bool CanTakeCameras() const override { return m_camerasReady; }
    bool OpenPort(MyCameraSource& source) override { return source.OpenSerialPort(); }
    bool AddTile(MyCameraSource& source) override
    {
        // Noted before the refusal below, so m_added lists attempts and m_tiles the ones that
        // succeeded.
        m_added.push_back(source.m_address);
        // The hook is emptied before it is called, so it runs once even if it leads back here. It
        // comes before the test of m_refuseTiles and may still change the outcome.
        if (m_duringAddTile)
            std::exchange(m_duringAddTile, nullptr)();
        if (m_refuseTiles)
            return false;
        m_tiles.insert(source.m_address);
        return true;
    }
    bool HasTile(const wxString& address) const override { return m_tiles.count(address) > 0; }
    void RemoveTile(const wxString& address) override
    {
        // The hook runs while the tile is still there, as if events were handled during a release
        // that takes time.
        if (m_duringRemoveTile)
            std::exchange(m_duringRemoveTile, nullptr)();
        // Noted whether or not a tile exists, so the list shows each request the table makes.
        m_removed.push_back(address);
        m_tiles.erase(address);
    }
    bool StopDrives(const wxString&) override { return false; }
    bool ReleasesAtOnce() const override { return !m_releaseWaits; }
    void TickHandled() override { ++m_ticksHandled; }

    // PendingSteps::Host
    void StepWaits(Step) override {}
    void RunStep(Step step) override
    {
        // Every step is recorded, but only Reconcile and Rescan act on the table. A rescan is
        // played as a plain Clear, and Close leaves nothing but its entry.
        m_steps.push_back(step);
        if (step == Step::Reconcile)
            m_table.ReconcileTicks();
        else if (step == Step::Rescan)
            m_table.Clear();
    }

    RecordingLog m_log;
    std::vector<Row> m_rows;
    std::set<wxString> m_tiles;
    std::vector<wxString> m_added;
    std::vector<wxString> m_removed;
    int m_networkSources = 0;
    // What the event loop does once while a tile is being added or given back.
    std::function<void()> m_duringAddTile;
    std::function<void()> m_duringRemoveTile;
    // The NAMEs of the rows whose source changed, as the view was told.
    std::vector<wxString> m_changed;
    int m_ticksHandled = 0;
    bool m_camerasReady = true;
    bool m_refuseTiles = false;
    // The camera control has a release or a stop still to send.
    bool m_releaseWaits = false;
    std::vector<Step> m_steps;
    // The order of these members matters: queue, switch, steps and table are each built from ones
    // declared above them. Destruction runs in reverse, so the table goes while what it refers to
    // is still alive.
    TestLoop m_loop;
    IdleQueue m_queue{m_loop.Poster()};
    // An exchange runs while it is on.
    ExchangeSwitch m_exchange{m_queue};
    PendingSteps m_pending{*this, m_queue};
    CameraSourceTable m_table{*this, m_pending};
};

// ---- The table ---------------------------------------------------------------

TEST_F(CameraSourceTableTest, AnAddedSourceGetsARowAndBecomesCurrent)
{
    EXPECT_EQ(m_table.Add(NetworkSource("10.0.0.1"), -1), 1);
    MyCameraSource serial = NetworkSource("COM3:81");
    serial.m_type = CAMERA_TYPE_SERIAL;
    EXPECT_EQ(m_table.Add(serial, 1), 2);

    ASSERT_EQ(m_rows.size(), 2u);
    EXPECT_EQ(m_rows[0].id, -1);
    EXPECT_EQ(m_rows[1].id, 1);
    // Find gives the row index, counted from 0, while Add above returned the count, 2, for the
    // same source.
    EXPECT_EQ(m_table.Find("COM3:81"), 1);
    EXPECT_EQ(m_table.Find("10.0.0.9"), -1);
    EXPECT_EQ(m_table.Current(), &m_table.At(1));
    EXPECT_EQ(m_log.Lines(), (std::vector<wxString>{"Found: Camera 10.0.0.1 IP address: 10.0.0.1",
                                                   "Found: Camera COM3:81 IP address: COM3:81"}));
}

TEST_F(CameraSourceTableTest, AListedAddressAndAFullTableAreRefused)
{
    AddNetworkSources(2);
    MyCameraSource* current = m_table.Current();
    m_log.Clear();
    // The two refusals have their own codes: -3 for an address already listed, -1 for a full
    // table. Neither adds a row, and the duplicate leaves the current source as it was.
    EXPECT_EQ(m_table.Add(NetworkSource("10.0.0.1"), -1), -3);
    EXPECT_EQ(m_log.Lines(), std::vector<wxString>{"Same camera source exists: 10.0.0.1"});
    EXPECT_EQ(m_table.Count(), 2);
    EXPECT_EQ(m_table.Current(), current);

    AddNetworkSources(CameraSourceTable::kMaxSources - 2);
    m_log.Clear();
    // The address lies outside the 10.0.0.x run used to fill the table, so the refusal is for lack
    // of room and not for a duplicate.
    EXPECT_EQ(m_table.Add(NetworkSource("10.0.1.1"), -1), -1);
    EXPECT_EQ(m_log.Lines(), std::vector<wxString>{"Too many Camera sources."});
    EXPECT_EQ(m_table.Count(), CameraSourceTable::kMaxSources);
    EXPECT_EQ(m_rows.size(), static_cast<size_t>(CameraSourceTable::kMaxSources));
}

TEST_F(CameraSourceTableTest, ASerialLineGetsARowForEachCameraUpToFifteen)
{
    // Seventeen cameras are asked for and fifteen added, with a message in the log. The address
    // ends in hex 80 plus the camera number: camera 10 gives 8A and camera 15 gives 8F.
    m_table.AddSerialCameras("COM3: USB serial", 3, 38400, 17);
    EXPECT_TRUE(m_log.Contains("Cannot add more than 15 cameras due to the ID of the camera."));
    ASSERT_EQ(m_table.Count(), 15);
    EXPECT_EQ(m_table.At(0).m_address, "COM3:81");
    EXPECT_EQ(m_table.At(9).m_address, "COM3:8A");
    EXPECT_EQ(m_table.At(14).m_address, "COM3:8F");
    for (int i = 0; i < 15; ++i)
    {
        const MyCameraSource& camera = m_table.At(i);
        // Camera numbers start at 1 and rows at 0, hence i + 1.
        EXPECT_EQ(m_rows[i].id, i + 1);
        EXPECT_EQ(camera.m_cameraId, i + 1);
        EXPECT_EQ(camera.m_type, CAMERA_TYPE_SERIAL);
        EXPECT_EQ(camera.m_comPort, 3);
        EXPECT_EQ(camera.m_baudRate, 38400);
        EXPECT_EQ(camera.m_portText, "COM3: USB serial");
        EXPECT_EQ(camera.m_name, camera.m_address);
        EXPECT_EQ(camera.m_url, camera.m_address);
    }
}

TEST_F(CameraSourceTableTest, ASerialLineStopsAtTheFullTable)
{
    AddNetworkSources(CameraSourceTable::kMaxSources - 2);
    m_log.Clear();
    m_table.AddSerialCameras("COM3", 3, 9600, 4);
    EXPECT_EQ(m_table.Count(), CameraSourceTable::kMaxSources);
    // Two places are free for four cameras. The third is refused and ends the loop, so the message
    // appears once and not again for the fourth.
    EXPECT_EQ(m_log.Matching("Too many Camera sources.").size(), 1u);
    EXPECT_EQ(m_table.At(CameraSourceTable::kMaxSources - 1).m_address, "COM3:82");
}

TEST_F(CameraSourceTableTest, RemovingARowMovesTheLaterOnesUpAndTheCurrentFollowsItsEntry)
{
    AddNetworkSources(3);
    ASSERT_EQ(m_table.Current(), &m_table.At(2));
    m_table.Remove(0);
    ASSERT_EQ(m_table.Count(), 2);
    EXPECT_EQ(m_table.At(0).m_address, "10.0.0.2");
    // The current source was at index 2; with row 0 gone the same entry sits at index 1, and the
    // pointer has to move with it.
    EXPECT_EQ(m_table.Current(), &m_table.At(1));
    EXPECT_EQ(m_table.Current()->m_address, "10.0.0.3");

    m_table.Remove(1);
    // Removing the current source itself leaves none current; no neighbour takes its place.
    EXPECT_EQ(m_table.Current(), nullptr);
    // The slot past the new end can still be read and has been emptied, so nothing of the removed
    // source stays there.
    EXPECT_TRUE(m_table.At(1).IsFree());
    // An index past the end is ignored.
    m_table.Remove(5);
    EXPECT_EQ(m_table.Count(), 1);
}

// ---- Ticks -------------------------------------------------------------------

TEST_F(CameraSourceTableTest, ATickTakesATileAndAnUntickGivesItBack)
{
    AddNetworkSources(2);
    m_table.SetHighBandwidth(true);
    Click(1, true);
    EXPECT_TRUE(HasTile("10.0.0.2"));
    // The table's bandwidth setting has reached the source by the time its tile is taken.
    EXPECT_TRUE(m_table.At(1).m_highBandwidth);
    EXPECT_EQ(m_ticksHandled, 1);
    Click(1, false);
    EXPECT_FALSE(HasTile("10.0.0.2"));
    EXPECT_EQ(m_removed, std::vector<wxString>{"10.0.0.2"});
}

TEST_F(CameraSourceTableTest, ATickThatCannotConnectIsTakenBack)
{
    struct Case
    {
        const char* what;
        bool camerasReady;
        bool refuseTiles;
        const char* logLine; // or null
        int ticksHandled;
    };
    // The cases differ in how far the tick gets: without a ready camera panel TickHandled is not
    // called, after a refused tile it is called once.
    const Case cases[] = {
        {"no camera table yet", false, false, "The camera panel is not ready yet.", 0},
        {"the tile refused", true, true, nullptr, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PtyPair line(31);
        // Both cases share one fixture, so the table and the records are reset before each.
        m_table.Clear();
        m_log.Clear();
        m_removed.clear();
        m_ticksHandled = 0;
        m_camerasReady = c.camerasReady;
        m_refuseTiles = c.refuseTiles;
        m_table.AddSerialCameras("COM31", 31, 9600, 1);
        Click(0, true);
        EXPECT_FALSE(m_rows[0].ticked);
        // One release is asked for although no tile was made. Taking the tick back raises another
        // untick event, and a second entry here would mean that the table had acted on it.
        EXPECT_FALSE(HasTile("COM31:81"));
        // The list's untick event for the program's own change is not taken
        // for a second untick.
        EXPECT_EQ(m_removed, std::vector<wxString>{"COM31:81"});
        // The refused tick must leave no user on the line and no handle in the source, or the port
        // would stay taken with nothing ticked.
        EXPECT_EQ(SharedSerialLines::Users(31), 0);
        EXPECT_EQ(m_table.At(0).m_comHandle, nullptr);
        EXPECT_EQ(m_ticksHandled, c.ticksHandled);
        if (c.logLine)
        {
            EXPECT_TRUE(m_log.Contains(c.logLine));
        }
    }
}

TEST_F(CameraSourceTableTest, ASerialTickWithoutItsLineIsTakenBack)
{
    SerialPort::RegisterDevice(32, "/dev/veldran-no-such-line");
    m_table.AddSerialCameras("COM32", 32, 9600, 1);
    Click(0, true);
    EXPECT_TRUE(m_log.Contains("Unable to open the port."));
    EXPECT_FALSE(m_rows[0].ticked);
    // The port is opened before a tile is asked for, so a line that fails never reaches AddTile.
    EXPECT_TRUE(m_added.empty());
}

TEST_F(CameraSourceTableTest, TheTickedSerialCamerasHoldTheirLine)
{
    PtyPair line(33);
    AddNetworkSources(1);
    m_table.AddSerialCameras("COM33", 33, 9600, 3);
    // Row 0 is the network source and rows 1 to 3 are COM33:81 to COM33:83, so the ticks leave
    // camera 82 out.
    for (long row : {0, 1, 3})
        Click(row, true);
    EXPECT_EQ(Names(m_table.HoldingPort(33)), (std::vector<wxString>{"COM33:81", "COM33:83"}));
    // Both cameras use the same line, which counts its users; it can close only when the last one
    // lets go.
    EXPECT_EQ(SharedSerialLines::Users(33), 2);
    EXPECT_TRUE(m_table.HoldingPort(34).empty());
    // A network source holds no line, whatever its port number says.
    EXPECT_TRUE(m_table.HoldingPort(0).empty());

    Click(1, false);
    EXPECT_EQ(Names(m_table.HoldingPort(33)), std::vector<wxString>{"COM33:83"});
    m_table.CloseSerialPorts();
    EXPECT_TRUE(m_table.HoldingPort(33).empty());
    EXPECT_EQ(SharedSerialLines::Users(33), 0);
}

TEST_F(CameraSourceTableTest, ClearingClosesTheLinesAndEmptiesTheListWithoutUnticks)
{
    PtyPair line(35);
    m_table.AddSerialCameras("COM35", 35, 9600, 2);
    Click(0, true);
    Click(1, true);
    ASSERT_EQ(SharedSerialLines::Users(35), 2);
    m_table.Clear();
    EXPECT_EQ(SharedSerialLines::Users(35), 0);
    EXPECT_EQ(m_table.Count(), 0);
    EXPECT_EQ(m_table.Current(), nullptr);
    EXPECT_TRUE(m_rows.empty());
    // DeleteRows raised an untick for both ticked rows. The table must ignore them while clearing,
    // as it has already closed the lines itself.
    EXPECT_TRUE(m_removed.empty());
}

TEST_F(CameraSourceTableTest, ReconcilingBringsEachRowInLineWithItsTick)
{
    AddNetworkSources(4);
    // Ticks the list changed while the table was not told.
    m_rows[0].ticked = true;
    // With these tiles the four rows cover every pairing: row 0 has a tick but no tile, row 1 a
    // tile but no tick, row 2 both and row 3 neither. Only the first two need work.
    m_tiles = {"10.0.0.2", "10.0.0.3"};
    m_rows[2].ticked = true;
    m_table.ReconcileTicks();
    EXPECT_EQ(m_tiles, (std::set<wxString>{"10.0.0.1", "10.0.0.3"}));
    EXPECT_EQ(m_added, std::vector<wxString>{"10.0.0.1"});
    EXPECT_EQ(m_removed, std::vector<wxString>{"10.0.0.2"});
}

TEST_F(CameraSourceTableTest, ACloseAskedWhileReconcilingStopsTheRowsAfterIt)
{
    AddNetworkSources(2);
    m_rows[0].ticked = true;
    m_rows[1].ticked = true;
    // Plays an exchange and a close request that arrive while the first tile is being added. The
    // table has to look for a waiting close between rows, otherwise the second tile would be added
    // just before everything closes.
    m_duringAddTile = [this] {
        m_exchange = true;
        m_pending.Ask(Step::Close);
    };
    m_table.ReconcileTicks();
    EXPECT_EQ(m_added, std::vector<wxString>{"10.0.0.1"});
    // The exchange is still on, so the close has not run and stays asked.
    EXPECT_TRUE(m_pending.IsAsked(Step::Close));
}

// ---- During an exchange ------------------------------------------------------

TEST_F(CameraSourceTableTest, ATickDuringAnExchangeGoesAheadAtOnce)
{
    AddNetworkSources(1);
    // Taking a tile need not wait for the exchange; the next test shows that giving one back does.
    m_exchange = true;
    Click(0, true);
    EXPECT_TRUE(HasTile("10.0.0.1"));
}

TEST_F(CameraSourceTableTest, AnUntickDuringAnExchangeWaitsAndTicksAfterItKeepTheirTurn)
{
    AddNetworkSources(3);
    Click(0, true);
    Click(1, true);
    m_exchange = true;
    // The list shows the row unticked at once, but its tile stays until the exchange is over. What
    // waits is a single Reconcile, which later compares ticks with tiles.
    Click(0, false);
    EXPECT_TRUE(HasTile("10.0.0.1"));
    EXPECT_TRUE(m_pending.IsAsked(Step::Reconcile));
    // Behind the untick that waits, neither this tick nor this untick goes first.
    Click(2, true);
    Click(1, false);
    EXPECT_FALSE(HasTile("10.0.0.3"));
    EXPECT_TRUE(HasTile("10.0.0.2"));

    m_exchange = false;
    m_loop.Run();
    // One step settles all three clicks: rows 0 and 1 lose their tiles and row 2 gets one.
    EXPECT_EQ(m_steps, std::vector<Step>{Step::Reconcile});
    EXPECT_EQ(m_tiles, std::set<wxString>{"10.0.0.3"});
    EXPECT_EQ(m_removed, (std::vector<wxString>{"10.0.0.1", "10.0.0.2"}));
}

// Removes and re-addresses of rows whose untick waits come after it, in the
// order asked; the tile goes under the address it was made with.
TEST_F(CameraSourceTableTest, ChangesOfARowWhoseUntickWaitsComeAfterIt)
{
    AddNetworkSources(3);
    Click(0, true);
    Click(1, true);
    m_exchange = true;
    Click(0, false);
    Click(1, false);
    // The row numbers are those at the time of asking. The second new address for row 1 replaces
    // the first, and removing row 0 afterwards moves that entry to index 0.
    m_table.Readdress(1, "10.0.1.2");
    m_table.Readdress(1, "10.0.2.2");
    m_table.Remove(0);
    EXPECT_EQ(m_table.Count(), 3);
    // The old address must stay until the tile is released, because RemoveTile finds the tile by
    // it.
    EXPECT_EQ(m_table.At(1).m_address, "10.0.0.2");
    EXPECT_EQ(Addresses(), (std::vector<wxString>{"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
    // A row without a connection changes at once.
    m_table.Readdress(2, "10.0.1.3");
    EXPECT_EQ(m_table.At(2).m_address, "10.0.1.3");

    m_exchange = false;
    m_loop.Run();
    EXPECT_EQ(m_removed, (std::vector<wxString>{"10.0.0.1", "10.0.0.2"}));
    EXPECT_TRUE(m_tiles.empty());
    ASSERT_EQ(m_table.Count(), 2);
    EXPECT_EQ(m_table.At(0).m_address, "10.0.2.2");
    EXPECT_EQ(m_table.At(0).m_name, "10.0.2.2");
    EXPECT_EQ(m_table.At(1).m_address, "10.0.1.3");
    // The test's rows keep the address they were made with, so this shows which rows were deleted
    // and not the new addresses.
    EXPECT_EQ(Addresses(), (std::vector<wxString>{"10.0.0.2", "10.0.0.3"}));
}

// A row ticked again while its change waits: the next reconcile unticks it,
// runs the change and ticks a re-addressed row again under its new address.
TEST_F(CameraSourceTableTest, AChangeWaitingBehindAnUntickRunsAtTheNextReconcileAlsoAfterARetick)
{
    struct Case
    {
        const char* what;
        bool remove;
        std::vector<wxString> addresses; // the table's afterwards
        std::set<wxString> tiles;
        std::vector<wxString> changed;
    };
    // After the remove, the second tick must not pass to the row that moves up, so no tile is
    // left. After the re-address, the tick survives and leads to a tile under the new address.
    const Case cases[] = {
        {"remove", true, {"10.0.0.2"}, {}, {}},
        {"re-address", false, {"10.0.1.1", "10.0.0.2"}, {"10.0.1.1"}, {"10.0.1.1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_table.Clear();
        m_tiles.clear();
        m_removed.clear();
        m_changed.clear();
        // Starts the numbering again, so that the second case also begins at 10.0.0.1.
        m_networkSources = 0;
        AddNetworkSources(2);
        Click(0, true);
        m_exchange = true;
        Click(0, false);
        if (c.remove)
            m_table.Remove(0);
        else
            m_table.Readdress(0, "10.0.1.1");
        Click(0, true);
        // The second tick does not bring the change forward: the exchange is still on and the tile
        // still carries the old address.
        EXPECT_EQ(m_table.At(0).m_address, "10.0.0.1");

        m_exchange = false;
        m_loop.Run();
        std::vector<wxString> addresses;
        for (int i = 0; i < m_table.Count(); ++i)
            addresses.push_back(m_table.At(i).m_address);
        EXPECT_EQ(addresses, c.addresses);
        EXPECT_EQ(m_rows.size(), c.addresses.size());
        EXPECT_EQ(m_removed, std::vector<wxString>{"10.0.0.1"});
        EXPECT_EQ(m_tiles, c.tiles);
        EXPECT_EQ(m_changed, c.changed);
        // The reconcile unticks and ticks the row itself, and those events must not ask for
        // another round.
        EXPECT_FALSE(m_pending.IsAsked(Step::Reconcile));
    }
}

// An untick whose release waits while a row above it is deleted gives back
// its own tile and line, not those of the row that moved into its place.
TEST_F(CameraSourceTableTest, AnUntickActsOnItsOwnRowWhenTheRowsAboveMoveDuringItsWait)
{
    PtyPair line(36);
    AddNetworkSources(1);
    m_table.AddSerialCameras("COM36", 36, 9600, 2);
    Click(1, true);
    Click(2, true);
    // Row 0 goes while the tile of COM36:81, at row 1, is being released. That camera moves to row
    // 0 and COM36:82 to row 1, so an index kept across the call would close the line of the wrong
    // camera.
    m_duringRemoveTile = [this] { m_table.Remove(0); };
    Click(1, false);
    EXPECT_EQ(m_removed, std::vector<wxString>{"COM36:81"});
    EXPECT_EQ(m_tiles, std::set<wxString>{"COM36:82"});
    ASSERT_EQ(m_table.Count(), 2);
    EXPECT_EQ(m_table.At(0).m_comHandle, nullptr);
    EXPECT_EQ(Names(m_table.HoldingPort(36)), std::vector<wxString>{"COM36:82"});
    // Of the two users one is left, camera 82, whose tick was not touched.
    EXPECT_EQ(SharedSerialLines::Users(36), 1);
}

// A tick refused while the camera control still has a release or a stop to
// send (the same camera's earlier slot may still send through the line):
// the line stays open until the control can let the camera go.
TEST_F(CameraSourceTableTest, ARefusedTickKeepsItsLineWhileTheReleaseWouldWait)
{
    PtyPair line(37);
    m_table.AddSerialCameras("COM37", 37, 9600, 1);
    m_refuseTiles = true;
    // Both switches go on inside AddTile, just before it refuses, so the table meets the waiting
    // release only when it takes the tick back.
    m_duringAddTile = [this] {
        m_exchange = true;
        m_releaseWaits = true;
    };
    Click(0, true);
    EXPECT_FALSE(m_rows[0].ticked);
    // The tick is gone but the handle must stay, since closing it now would cut off what is still
    // to be sent.
    EXPECT_NE(m_table.At(0).m_comHandle, nullptr);
    EXPECT_EQ(SharedSerialLines::Users(37), 1);
    m_exchange = false;
    m_releaseWaits = false;
    // With both switches off, the work left in the queue runs and closes the line, without another
    // click.
    m_loop.Run();
    EXPECT_EQ(m_table.At(0).m_comHandle, nullptr);
    EXPECT_EQ(SharedSerialLines::Users(37), 0);
}

TEST_F(CameraSourceTableTest, ARescanThatWaitsStopsTheTicksThatWaitBeforeIt)
{
    AddNetworkSources(2);
    Click(0, true);
    m_exchange = true;
    Click(0, false);
    m_pending.Ask(Step::Rescan);
    // This tick queues behind the untick of row 0. The rescan will empty the list anyway, so
    // connecting the camera first would be wasted.
    Click(1, true);
    EXPECT_TRUE(m_added == std::vector<wxString>{"10.0.0.1"});

    m_exchange = false;
    m_loop.Run();
    // The reconcile still runs before the rescan, as asked, but m_added shows that it started no
    // new tile.
    EXPECT_EQ(m_steps, (std::vector<Step>{Step::Reconcile, Step::Rescan}));
    EXPECT_EQ(m_table.Count(), 0);
    EXPECT_EQ(m_added, std::vector<wxString>{"10.0.0.1"});
}

} // namespace
