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
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "CrashTrail.h"
#include "Layout/Frame/MyLayout2.h"
#include "ReplyCheck.h"
#include "StressWorld.h"
#include "TrafficLedger.h"

class CameraControl;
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
    };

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
    };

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

    // The checks after a step: false once something does not hold.
    bool CheckAfterStep();
    bool CheckClose();
    void Violation(const std::string& what);
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds bound,
                 std::chrono::milliseconds poll = std::chrono::milliseconds(0));
    // The rows, tiles, slots and lines that disagree; empty when they all agree.
    std::vector<std::string> StateDisagreements() const;
    bool Settled() const;

    // What the actions act on.
    CameraControl* Control() const;
    MyImagePanel* TileOf(const wxString& address) const;
    std::vector<long> Rows(bool ticked) const;
    std::vector<long> RowsWithTiles() const;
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
    // The CLASS or ID item of an unticked serial row's menu.
    std::string ClassId(uint32_t pick);
    // READ PRESET and COPY TO of an advanced-mode column with an identified
    // camera, in the ledger with the cameras they are for.
    std::string ReadColumn(uint32_t pick);
    std::string CopyTo(uint32_t pick);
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
    std::string m_hookDid;
    int m_idleCount = 0;
    // The item a column's popup menu takes once it opens (1 the first), 0 for none.
    int m_menuChoice = 0;
    wxTimer m_chooser;
    bool m_choosesBound = false;

    CrashTrail m_crashTrail;
    std::atomic<int64_t> m_beatMs{0};
    std::atomic<bool> m_watching{true};
    std::thread m_watchdog;
};

} // namespace stress
