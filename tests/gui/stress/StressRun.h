#pragma once
// One seeded stress run: a main frame of its own against the simulated
// cameras of a StressWorld. A seeded scheduler takes, step by step, one
// action from a table of what an operator or the world can do: now, between
// exchanges, or from a one-shot timer that fires inside the wait of an
// exchange that the step starts first (a carrier). After every step and at
// the end it checks what must always hold; the first step after which
// something does not hold ends the run, and the run's trail (its seed and
// every step taken) says how to get there again.
#include <wx/event.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CrashTrail.h"
#include "Layout/Frame/MyLayout2.h"
#include "RecordCheck.h"
#include "ReplyCheck.h"
#include "StressWorld.h"
#include "TrafficLedger.h"

class CameraControl;
class CameraInfo;
class MyAdvancedPanel;
class MyImagePanel;

namespace stress {

class StressRun : public MainFrameOwner
{
public:
    struct Outcome
    {
        std::vector<std::string> violations;
        std::vector<std::string> trail; // "step N: ...", in order
        int steps = 0;
        int insideWaits = 0; // actions that ran while an exchange waited
        // Those actions by the kind of wait they ran in.
        std::map<std::string, int> insideWaitsOf;
        // What the checks compared: drives and stops received, network
        // replies taken, identified records, settings blocks, serial inquiries.
        std::map<std::string, int> checked;
    };
    // The kinds of wait the run acts inside.
    static constexpr const char* kNetworkWait = "network reply";
    static constexpr const char* kSerialWait = "serial yield";
    static constexpr const char* kPacingWait = "pacing pause";

    explicit StressRun(unsigned seed);
    ~StressRun() override;
    StressRun(const StressRun&) = delete;
    StressRun& operator=(const StressRun&) = delete;

    // Every one of steps steps, then the controls held are let go and the
    // window is closed. A run that has not reached its last step by
    // hangGuard has hung: that is a violation.
    Outcome Run(int steps, std::chrono::milliseconds hangGuard);

    void MainFrameClosing() override {}

    // The names of the action table, in its order.
    static std::vector<std::string> ActionNames();

private:
    struct Action;
    // A control the run holds: a knob (the sender's drive with its camera)
    // or an arrow key on a tile.
    struct Held
    {
        wxString address;
        Motion motion;
        MyImagePanel* tile = nullptr; // a key's; null for a knob
        // Its camera was unticked while it was held: the untick stopped it.
        bool unticked = false;
    };
    // The drives the controls still held may leave going.
    std::vector<TrafficLedger::Drive> HeldDrives() const;

    static const std::vector<Action>& Actions();
    static const Action& Named(const std::string& name);

    bool SetUpFrame(std::string* error);
    void RunStep(int step);
    // Runs the action now and returns what it did ("" when it had nothing to act on).
    std::string Act(const Action& action, uint32_t pick);
    // Starts an exchange (a keypad recall, a tap of a drive and its stop, a
    // selection's reads), during which the hook may fire; "" when none could start.
    std::string Carry(uint32_t pick);
    void OnHook(wxTimerEvent& event);
    void OnIdle(wxIdleEvent& event);

    // The checks after a step: false once something does not hold.
    bool CheckAfterStep();
    bool CheckClose();
    // At the end: every check had something to check.
    void CheckSomethingChecked();
    void Violation(const std::string& what);
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound,
                 std::chrono::milliseconds poll = std::chrono::milliseconds(0));
    // One pass of the loop that asks for no idle events of its own.
    static void Pump(std::chrono::milliseconds slice);
    // The rows, tiles, slots and lines that disagree; empty when they all agree.
    std::vector<std::string> StateDisagreements() const;
    bool Settled() const;

    // What the actions act on.
    CameraControl* Control() const;
    MyImagePanel* TileOf(const wxString& address) const;
    std::vector<long> Rows(bool ticked) const;
    std::vector<long> RowsWithTiles() const;
    // The camera-table records of the ticked rows.
    std::vector<const CameraInfo*> TickedRecords() const;
    // The source of a ticked row with a tile, picked; null when there is none.
    MyCameraSource* PickTiledSource(uint32_t pick) const;
    bool Press(wxWindow* button);
    std::string Drive(uint32_t pick, bool key);
    std::string Release(uint32_t pick);
    void ReleaseAll();
    std::string Tap(uint32_t pick);
    // An inquiry of the run's own to a ticked camera; a serial camera's reply
    // is checked against what that camera sent.
    std::string Inquire(uint32_t pick);
    std::string Inquire(const wxString& address);
    // Two cameras of one line read one right after the other (zoom
    // inquiries, or each one's picture page): a late answer of the first
    // comes while the second's is awaited.
    std::string LineReads(uint32_t pick);
    // The CLASS or ID item of an unticked serial row's menu.
    std::string ClassId(uint32_t pick);
    // READ PRESET and COPY TO of an advanced-mode column with an identified
    // camera, in the ledger with the cameras they are for.
    std::string ReadColumn(uint32_t pick);
    std::string CopyTo(uint32_t pick);
    // A COPY TO between two identified columns as the step's carrier, so the
    // hook can come inside the apply's pacing; nothing outside advanced mode.
    std::string CarryApply(uint32_t pick);
    std::string Compare(uint32_t pick);
    // The operator's row commands of the camera list: DELETE of one or two
    // unticked rows, its context menu, F/W UPDATE.
    std::string DeleteRows(uint32_t pick);
    std::string ListMenu(uint32_t pick);
    std::string UpdateFromList(uint32_t pick);
    std::vector<long> UntickedRowsOf(uint32_t pick, size_t count) const;
    // Opens a popup menu of the owner's with open() and picks the item
    // (1 the first) with the keys once it shows.
    bool ChooseFromMenu(wxWindow* owner, int choice, const std::function<bool()>& open);
    // The rows that a step's DELETEs left or took though they should not.
    std::vector<std::string> RowDisagreements() const;
    // Enters advanced mode when the window is not in it.
    std::vector<MyAdvancedPanel*> IdentifiedColumns();
    // The cameras and those of ticked rows whose identification is under way
    // (its inquiries may go out inside any wait).
    std::vector<std::string> Identifying(std::vector<std::string> cameras) const;
    // The camera address the ledger knows the row's ADDRESS by.
    std::string LedgerAddress(const wxString& address) const;
    std::string Discover();
    void Record(const std::string& line);

    // Ends the process with the trail when the loop has not come back for too long.
    void Watchdog();

    const unsigned m_seed;
    std::mt19937 m_rng;
    StressWorld m_world;
    TrafficLedger m_ledger;
    ReplyCheck m_replies;
    RecordCheck m_records;
    MyLayout2* m_frame = nullptr;
    bool m_frameGone = false;
    wxEvtHandler m_sink;
    wxTimer m_hook;
    std::vector<Held> m_held;
    Outcome m_outcome;

    // The hook's action, armed by the step.
    const Action* m_hookAction = nullptr;
    uint32_t m_hookPick = 0;
    bool m_hookFired = false;
    // An apply carries the step: its pacing comes after its menu and first
    // sends, so the hook waits for a moment inside its exchange.
    bool m_hookWaitsForTheApply = false;
    // The camera whose exchange the step's carrier runs.
    wxString m_carrierAddress;
    std::string m_hookDid;
    int m_idleCount = 0;
    // The items each window's popup menus take once they open (1 the first),
    // in the order they were asked: a menu asked during an exchange opens
    // after it. The keys the chooser presses for the menu that opened.
    std::map<wxWindow*, std::deque<int>> m_menuChoices;
    int m_chooserKeys = 0;
    wxTimer m_chooser;
    // The step's rows before it, the rows its DELETEs were for, and the
    // title the update dialog it asked for must have.
    std::vector<wxString> m_rowsBefore;
    std::vector<wxString> m_deleting;
    wxString m_updateFor;

    CrashTrail m_crashTrail;
    std::atomic<int64_t> m_beatMs{0};
    std::atomic<bool> m_watching{true};
    std::thread m_watchdog;
};

} // namespace stress
