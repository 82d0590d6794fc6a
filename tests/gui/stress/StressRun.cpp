/*
 * Plays a random operator on the program's real frame against simulated cameras, and checks after
 * each step that the list, the tiles, the camera table and the simulators' logs agree. RunStep
 * draws an action from a weighted table and runs it at once, or from the hook timer while a
 * carrier keeps the program in a wait. Actions book their drives, stops and operations in
 * m_ledger, which CheckAfterStep later compares with the traffic. A step that leaves a violation
 * is the last one. The checks wait through WaitFor, which runs the event loop and gives the beats
 * that keep the watchdog thread from aborting the process.
 */
#include "StressRun.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>

#include <cstdio>
#include <cstdlib>

#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"
#include "Camera/IdleQueue.h"
#include "Camera/ViscaCommandId.h"
#include "Common/CameraTypes.h"
#include "Common/Events.h"
#include "Layout/Advanced/MyAdvancedPanel.h"
#include "Layout/Advanced/MyAdvancedPresetPanel.h"
#include "Layout/Advanced/MyAdvancedWindow.h"
#include "Layout/CameraList/ClassIdCode.h"
#include "Layout/CameraList/MyListCtrl.h"
#include "Layout/Frame/MyToolbar.h"
#include "Layout/Keypad/KeypadControls.h"
#include "Layout/Pages/MyControlTabBase.h"
#include "Layout/Properties/MyProperties.h"
#include "Layout/Video/MyGridPanel.h"
#include "Layout/Video/MyImagePanel.h"
#include "Layout/Video/MySimpleWindow.h"
#include "Layout/Widgets/MyButton.h"
#include "Layout/Widgets/MySlider.h"
#include "Platform/Serial/SerialPort.h"
#include "CamsimLog.h"
#include "support/GuiHarness.h"

#include <wx/uiaction.h>

namespace stress {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A loaded sanitized run answers several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 3;
#else
constexpr int kSlowdown = 1;
#endif

// The longest a step's exchanges may take to end: a few reply waits of a
// camera that does not answer, with room for a loaded machine.
constexpr milliseconds kExchangesEnd{15000 * kSlowdown};
// Longer than any one exchange may hold the loop (a reply wait and a
// second datagram's), on a loaded machine.
constexpr milliseconds kIdleAfterExchange{5000 * kSlowdown};
// The longest the list, the tiles and the camera table may take to agree once a step's exchanges
// are over. The condition is polled, so a step that agrees at once does not wait this long.
constexpr milliseconds kStateAgrees{5000 * kSlowdown};
// The longest a stop may take to show in a simulator's log after the step, or after the close,
// that owed it.
constexpr milliseconds kStopsArrive{3000 * kSlowdown};
// Only a simulator that never logs what it wrote takes this long.
constexpr milliseconds kLogCatchesUp{3000 * kSlowdown};
// Counted from the close command, or from Destroy, to the frame's destroy event.
constexpr milliseconds kCloseEnds{10000 * kSlowdown};
// A camera ticked for a copy answers its identification within this.
constexpr milliseconds kIdentified{1500 * kSlowdown};
// So many replies of the network cameras, and not one taken, cannot be
// (a few may come only after their camera's row went).
constexpr int kRepliesSomeTaken = 5;
// No pass of the event loop for this long: a handler hangs for good.
constexpr int64_t kHangMs = 60000 * kSlowdown;

// For network simulators. The fault action picks by the bits above the lowest eight: a pick of
// 0x0300 gives index 3 of the seven, the duplicate.
const char* const kFaults[] = {
    "fault silence count=1", "fault delay=300 count=2", "fault syntax-error count=1",
    "fault duplicate=40 count=2", "fault wrong-seq count=1", "fault completion-first count=1",
    // Past the reply wait: the reply comes while a later exchange waits.
    "fault delay=1600 count=1",
};

// For serial lines. The fault action appends the camera number, so that one camera of the line
// misbehaves while the other still answers as before.
const char* const kLineFaults[] = {
    "fault silence count=1", "fault syntax-error count=1", "fault delay=300 count=2",
    // Past the reply wait: the reply comes while the next exchange on the line waits.
    "fault delay=1300 count=1", "fault delay=1300 count=2",
};

// The steady clock, so that a change of the machine's time cannot look like a hang to the
// watchdog.
int64_t NowMs()
{
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The same pick takes the same item as long as the list is the same: 7 of three items gives index
// 1. The list must not be empty, as the modulo would divide by zero, and the reference lives no
// longer than the list.
template <typename T> const T& PickOf(const std::vector<T>& items, uint32_t pick)
{
    return items[pick % items.size()];
}

// Goes down through nested panels and appends in the order of the children, so a pick finds the
// same slider while the page is laid out the same. A slider the operator could not move now
// (disabled or not on screen) is left out, but its children are still searched.
void CollectSliders(wxWindow* window, std::vector<MySlider*>& sliders)
{
    for (wxWindow* child : window->GetChildren())
    {
        auto* slider = dynamic_cast<MySlider*>(child);
        if (slider && slider->IsEnabled() && slider->IsShownOnScreen() && !slider->IsCentreReturn())
            sliders.push_back(slider);
        CollectSliders(child, sliders);
    }
}

// Hands the event straight to the window, so it needs no keyboard focus. The handlers have run,
// with any wait they enter, by the time this returns.
void SendKey(wxWindow* window, wxEventType type, int code, bool control)
{
    wxKeyEvent event(type);
    event.m_keyCode = code;
    event.SetControlDown(control);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

} // namespace

// One row of the table of actions. The function gets the run and a random number from which it
// takes all its choices, and returns what it did for the trail; an empty string means there was
// nothing to act on. The weight is the action's share of the sum of all weights.
struct StressRun::Action
{
    const char* name;
    int weight;
    std::function<std::string(StressRun&, uint32_t)> run;
};

// The table is built once and lives as long as the process, so RunStep and OnHook may keep
// pointers into it. The order and the weights of its rows decide what a drawn number means:
// adding, moving or reweighting a row changes what a known seed does.
const std::vector<StressRun::Action>& StressRun::Actions()
{
    // The list's check box of a row that has the other state.
    const auto CheckRow = [](bool tick) {
        // The inner function captures tick by value, because it stays in the static table long
        // after CheckRow has returned.
        return [tick](StressRun& r, uint32_t pick) -> std::string {
            // Now and then the operator unticks the camera a knob steers.
            std::string knob;
            // Only when no control is held, and then for one pick in three. The knob goes first,
            // so that the untick below finds a steered camera to take.
            if (!tick && r.m_held.empty() && (pick >> 12) % 3 == 0)
            {
                knob = r.Drive(pick >> 16, false);
                if (!knob.empty())
                    knob += ", ";
            }
            // Listed only after Drive: its send may run the event loop, and handlers that run
            // there can change the rows.
            std::vector<long> rows = r.Rows(!tick);
            // An untick takes a camera that a held control steers, if any.
            if (!tick)
            {
                // A camera held by two controls is in here twice and is picked twice as often.
                std::vector<long> steered;
                for (long row : rows)
                    for (const Held& held : r.m_held)
                        if (held.address == r.m_frame->Sources().At(row).m_address)
                            steered.push_back(row);
                if (!steered.empty())
                    rows = steered;
            }
            if (rows.empty())
                return "";
            const long row = PickOf(rows, pick);
            // An untick stops what the camera's held controls drive, though
            // they stay held.
            if (!tick)
                for (Held& held : r.m_held)
                    if (held.address == r.m_frame->Sources().At(row).m_address)
                    {
                        // Booked before CheckItem, which may send the stop before it returns. With
                        // unticked set, HeldDrives leaves the drive out, so the check after the
                        // step insists that its stop arrived.
                        r.m_ledger.Issued(r.LedgerAddress(held.address), held.motion, true);
                        held.unticked = true;
                    }
            r.m_frame->GetCameraList()->CheckItem(row, tick);
            return knob + (tick ? "tick" : "untick") + " row " + std::to_string(row) + " " +
                   r.m_frame->Sources().At(row).m_address.ToStdString();
        };
    };
    // The weights add up to 92, so release, with 14, comes in about 15 of 100 steps. It weighs the
    // most because knob, key and some unticks all leave controls held.
    static const std::vector<Action> actions = {
        {"select", 6,
         [](StressRun& r, uint32_t pick) -> std::string {
             MyCameraSource* source = r.PickTiledSource(pick);
             if (!source)
                 return "";
             r.m_frame->CameraSelected(source);
             return "select " + source->m_address.ToStdString();
         }},
        {"tick", 8, CheckRow(true)},
        {"untick", 5, CheckRow(false)},
        {"delete", 2, [](StressRun& r, uint32_t pick) { return r.DeleteRows(pick); }},
        {"list menu", 2, [](StressRun& r, uint32_t pick) { return r.ListMenu(pick); }},
        {"f/w update", 1, [](StressRun& r, uint32_t pick) { return r.UpdateFromList(pick); }},
        {"discover", 3, [](StressRun& r, uint32_t) { return r.Discover(); }},
        {"rescan", 1,
         [](StressRun& r, uint32_t) -> std::string {
             return r.Press(r.m_frame->GetToolbar()->m_pRescanButton) ? "rescan" : "";
         }},
        {"knob", 6, [](StressRun& r, uint32_t pick) { return r.Drive(pick, false); }},
        {"key", 6, [](StressRun& r, uint32_t pick) { return r.Drive(pick, true); }},
        {"release", 14, [](StressRun& r, uint32_t pick) { return r.Release(pick); }},
        {"full view", 3,
         [](StressRun& r, uint32_t pick) -> std::string {
             MyCameraSource* source = r.PickTiledSource(pick);
             if (!source)
                 return "";
             r.m_frame->ToggleFullView(source);
             return "toggle the full view of " + source->m_address.ToStdString();
         }},
        {"page", 3,
         [](StressRun& r, uint32_t pick) -> std::string {
             MyProperties* panel = r.m_frame->GetSimpleWindow()->GetProperties();
             MyButton* tabs[] = {panel->m_pBasicTab, panel->m_pPictureTab, panel->m_pAdvancedTab,
                                 panel->m_pColorTab};
             const uint32_t tab = pick % 4;
             return r.Press(tabs[tab]) ? "page tab " + std::to_string(tab) : "";
         }},
        {"slider", 3,
         [](StressRun& r, uint32_t pick) -> std::string {
             MyControlTabBase* page = r.m_frame->GetSimpleWindow()->GetProperties()->CurrentPage();
             std::vector<MySlider*> sliders;
             if (page)
                 CollectSliders(page, sliders);
             if (sliders.empty())
                 return "";
             MySlider* slider = PickOf(sliders, pick);
             // From 0 up to and including the maximum: with a maximum of 14, a shifted pick of 31
             // gives 31 % 15 = 1.
             const int value = static_cast<int>((pick >> 8) % static_cast<uint32_t>(slider->GetMax() + 1));
             slider->SetValue(value, "MouseReleased");
             return "slider " + std::to_string(slider->GetId()) + " to " + std::to_string(value);
         }},
        {"keypad", 4,
         [](StressRun& r, uint32_t pick) -> std::string {
             KeypadControls& keypad = r.m_frame->GetSimpleWindow()->GetProperties()->Keypad();
             const int digit = static_cast<int>(1 + pick % 9);
             if (!keypad.Key(digit)->IsEnabled())
                 return "";
             // The mode has to come before the digit: with no function selected, a digit only
             // brings up the Notice box.
             keypad.Logic().OnPresetMode();
             return r.Press(keypad.Key(digit)) ? "keypad PRESET " + std::to_string(digit) : "";
         }},
        {"advanced", 2,
         [](StressRun& r, uint32_t) -> std::string {
             MyToolbar* bar = r.m_frame->GetToolbar();
             // Press refuses a button that is disabled or hidden, so of the two buttons the one
             // that fits the current mode takes effect. Entering is tried first.
             if (r.Press(bar->m_pEnterAdvancedButton))
                 return "enter advanced mode";
             return r.Press(bar->m_pExitAdvancedButton) ? "leave advanced mode" : "";
         }},
        {"class/id", 2, [](StressRun& r, uint32_t pick) { return r.ClassId(pick); }},
        {"inquire", 4, [](StressRun& r, uint32_t pick) { return r.Inquire(pick); }},
        {"line reads", 6, [](StressRun& r, uint32_t pick) { return r.LineReads(pick); }},
        {"read", 1, [](StressRun& r, uint32_t pick) { return r.ReadColumn(pick); }},
        {"copy to", 2, [](StressRun& r, uint32_t pick) { return r.CopyTo(pick); }},
        {"compare", 1, [](StressRun& r, uint32_t pick) { return r.Compare(pick); }},
        {"kill", 2,
         [](StressRun& r, uint32_t pick) -> std::string {
             // A line whose camera is being identified goes first: its
             // inquiries are cut off halfway.
             size_t sim = pick % r.m_world.SimCount();
             // Overrides the simulator picked above. When several lines are identifying a camera,
             // the last such row decides.
             for (long row : r.Rows(true))
             {
                 const MyCameraSource& source = r.m_frame->Sources().At(static_cast<int>(row));
                 if (source.m_type == CAMERA_TYPE_SERIAL && r.Control()->IsIdentifying(source.m_address) &&
                     r.m_world.Live(r.m_world.LineSim(source.m_comPort)))
                     sim = r.m_world.LineSim(source.m_comPort);
             }
             return r.m_world.Kill(sim) ? "kill the simulator " + r.m_world.SimName(sim) : "";
         }},
        {"remake", 3,
         [](StressRun& r, uint32_t pick) -> std::string {
             // Goes round all simulators from the picked one and brings back the first dead one:
             // with three of them a pick of 5 looks at 2, then 0, then 1. When all are alive there
             // is nothing to do.
             for (size_t i = 0; i < r.m_world.SimCount(); ++i)
             {
                 const size_t sim = (pick + i) % r.m_world.SimCount();
                 std::string error;
                 if (r.m_world.Live(sim))
                     continue;
                 if (!r.m_world.Remake(sim, &error))
                 {
                     // A simulator that cannot be made again ends the run: later steps would
                     // otherwise test against fewer cameras without anyone noticing.
                     r.Violation("the simulator " + r.m_world.SimName(sim) + " did not come back: " + error);
                     return "";
                 }
                 return "make the simulator " + r.m_world.SimName(sim) + " again";
             }
             return "";
         }},
        {"fault", 2,
         [](StressRun& r, uint32_t pick) -> std::string {
             const size_t sim = pick % r.m_world.SimCount();
             // The network fault is only a first choice; for a serial line it is replaced below by
             // one of the line faults, aimed at camera 1 or 2.
             std::string fault = kFaults[(pick >> 8) % std::size(kFaults)];
             if (!r.m_world.Live(sim))
                 return "";
             // On a line, one camera answers so: late, with an error, not at all.
             if (r.m_world.IsSerialSim(sim))
                 fault = std::string(kLineFaults[(pick >> 8) % std::size(kLineFaults)]) + " camera=" +
                         std::to_string(1 + (pick >> 16) % 2);
             r.m_world.Control(sim, fault);
             return r.m_world.SimName(sim) + ": " + fault;
         }},
    };
    return actions;
}

// For the carriers, which reuse actions of the table by name. The name must be in the table: a
// renamed action whose caller was forgotten aborts at once, and does not quietly leave its carrier
// out.
const StressRun::Action& StressRun::Named(const std::string& name)
{
    for (const Action& action : Actions())
        if (action.name == name)
            return action;
    std::abort();
}

std::vector<std::string> StressRun::ActionNames()
{
    std::vector<std::string> names;
    for (const Action& action : Actions())
        names.push_back(action.name);
    return names;
}

// The seed goes into the crash trail's header at once, so even a process that dies during the
// set-up prints how to run it again.
StressRun::StressRun(unsigned seed)
    : m_seed(seed), m_rng(seed),
      m_crashTrail("stress seed " + std::to_string(seed) + " (rerun alone with VELDRAN_STRESS_SEED=" +
                   std::to_string(seed) + ")")
{
    m_hook.SetOwner(&m_sink);
    m_sink.Bind(wxEVT_TIMER, &StressRun::OnHook, this);
    // Bound after the hook, so it runs first for its timer: the operator's
    // keys pick the item of a menu once it has opened.
    m_chooser.SetOwner(&m_sink);
    // This handler does not skip the event, so OnHook does not see the chooser's timer although it
    // is bound for every timer of the sink.
    m_sink.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        wxUIActionSimulator keys;
        // Choices count from 1, as the first DOWN marks the first item: choice 3 is three DOWNs
        // and a RETURN.
        for (int i = 0; i < m_chooserKeys; ++i)
            keys.Char(WXK_DOWN);
        keys.Char(WXK_RETURN);
    }, m_chooser.GetId());
    // The first beat must be set before the thread starts, since the watchdog compares it with the
    // clock after its first sleep.
    m_beatMs = NowMs();
    m_watchdog = std::thread([this] { Watchdog(); });
}

// Bound to the application by SetUpFrame. The count tells CheckAfterStep that the loop had nothing
// left to do at some point after its event, and the beat keeps the watchdog quiet in loops that
// WaitFor does not run. Skipping lets the program's own idle handlers have the event too.
void StressRun::OnIdle(wxIdleEvent& event)
{
    ++m_idleCount;
    m_beatMs = NowMs();
    event.Skip();
}

StressRun::~StressRun()
{
    // The application outlives this object and would otherwise call into it. When the set-up
    // failed before the Bind, there is nothing to undo and this has no effect.
    wxTheApp->Unbind(wxEVT_IDLE, &StressRun::OnIdle, this);
    m_hook.Stop();
    // The thread looks at the flag after each sleep, so the join takes about 200 ms at most. It
    // has to be over before the members it reads are destroyed.
    m_watching = false;
    m_watchdog.join();
    if (!m_frameGone && m_frame)
    {
        // Destroy on a top-level window only marks it for deletion, and the event loop does the
        // rest. The loop must run here until the destroy event has come, because the frame's
        // handlers still point to this object.
        m_frame->Destroy();
        gui::PumpUntil([this] { return m_frameGone; }, kCloseEnds);
    }
}

// Sets up, takes the steps, closes the window and returns the outcome with its trail and
// violations. The same seed draws the same numbers each time, but the timing of replies and timers
// still differs, so a run again may go another way.
StressRun::Outcome StressRun::Run(int steps, milliseconds hangGuard)
{
    // Lives for the whole run, the close included: a modal window without it would wait for an
    // operator who is not there.
    gui::ModalCatcher boxes;
    // Runs for each modal window as it opens, possibly deep inside an action. It books stops for
    // both motions of every tiled camera, whether driven or not, as the tiles let go in their own
    // time; then it checks what the window is and when it came.
    boxes.onDialog = [this](wxDialog* dialog) {
        const bool box = dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr;
        const std::string what = (box ? "the box \"" + static_cast<wxMessageDialogBase*>(dialog)->GetMessage()
                                      : "the dialog \"" + dialog->GetTitle())
                                     .ToStdString() + "\"";
        Record("  " + what + " opened");
        // A window over the tiles: they let go of what they held.
        for (long row : RowsWithTiles())
            for (Motion motion : {Motion::PanTilt, Motion::Zoom})
                m_ledger.Issued(LedgerAddress(m_frame->Sources().At(static_cast<int>(row)).m_address), motion, true);
        // m_updateFor is set by the two actions that ask for an update and cleared at each step. A
        // different title means the update opened for another row than the one chosen.
        const wxString title = dialog->GetTitle();
        if (title.StartsWith("Update ") && !m_updateFor.empty() && title != m_updateFor)
            Violation("the update asked for as \"" + m_updateFor.ToStdString() + "\" opened as \"" +
                      title.ToStdString() + "\"");
        if (Control() && Control()->IsBusy())
            Violation(what + " opened inside an exchange's wait");
        // A box is answered OK (a DELETE is confirmed); any other window is cancelled.
        return box ? wxID_OK : wxID_CANCEL;
    };
    Record("seed " + std::to_string(m_seed));
    std::string error;
    // The order matters: the simulators start first because the frame is made with the world's
    // camera port. After a failure the destructor takes down whatever frame there is.
    if (!m_world.Start(&error) || !SetUpFrame(&error))
    {
        Violation("setting up: " + error);
        return m_outcome;
    }
    // Fills the list before the first step; with an empty list most actions would find nothing to
    // act on.
    Discover();
    // Looked at only between steps. A step that takes too long is caught by the bounds of its own
    // waits, and a loop that stops altogether by the watchdog.
    const auto deadline = std::chrono::steady_clock::now() + hangGuard;
    for (int step = 1; step <= steps && m_outcome.violations.empty(); ++step)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            Violation("the run took more than " + std::to_string(std::chrono::duration_cast<seconds>(hangGuard).count()) +
                      " s to reach step " + std::to_string(step) + " of " + std::to_string(steps));
            break;
        }
        RunStep(step);
        // Set before the check, so when a violation ends the loop the count names the step that
        // caused it.
        m_outcome.steps = step;
        CheckAfterStep();
    }
    if (m_outcome.violations.empty())
    {
        // Half the runs close with the controls still held: the window's end lets go of them.
        if (m_rng() % 2 == 0)
        {
            ReleaseAll();
            Record("end: every control let go");
        }
        else
            Record("end: " + std::to_string(m_held.size()) + " controls still held");
        // The close is tried only when the last check found nothing, and the counters are judged
        // only after a good close, when no more traffic can raise them.
        if (CheckAfterStep() && CheckClose())
            CheckSomethingChecked();
    }
    // After a violation the window is still open. It is closed the way an operator does it, while
    // the catcher above can still answer a box.
    if (!m_frameGone)
    {
        QueueCommandEvent(m_frame, MYEVT_TITLEBAR_CLOSE);
        gui::PumpUntil([this] { return m_frameGone; }, kCloseEnds);
    }
    m_hook.Stop();
    return m_outcome;
}

bool StressRun::SetUpFrame(std::string* error)
{
    m_frame = new MyLayout2(this, &m_sink, "stress", 0, m_world.CameraPort());
    // A destroy event also travels up from child windows, so the object must be compared: the end
    // of any button would otherwise count as the end of the frame.
    m_frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == m_frame)
            m_frameGone = true;
        event.Skip();
    });
    // Every idle pass goes to the application first, whichever windows show.
    wxTheApp->Bind(wxEVT_IDLE, &StressRun::OnIdle, this);
    m_frame->Show();
    // The camera table appears only once the event loop has run, and nearly everything after this
    // needs it.
    if (!WaitFor([this] { return Control() != nullptr; }, seconds(10)))
    {
        *error = "the frame made no camera table";
        return false;
    }
    // The port the program listens on is known only now that its camera table exists, so the
    // simulators are told it last.
    return m_world.SetReplyPort(Control()->ListeningPort(), error);
}

// Draws the step's five numbers, notes the state the checks will compare with, then runs the
// action. A number drawn for the choice is used up along the table: 17 passes select (6, leaving
// 11) and tick (8, leaving 3) and falls within the 5 of untick.
void StressRun::RunStep(int step)
{
    const std::vector<Action>& actions = Actions();
    int total = 0;
    for (const Action& action : actions)
        total += action.weight;
    // Every step draws the same numbers whatever the program did, so a seed
    // takes the same decisions when it is run again.
    int chosen = static_cast<int>(m_rng() % static_cast<uint32_t>(total));
    const Action* action = &actions.front();
    for (const Action& a : actions)
    {
        if (chosen < a.weight)
        {
            action = &a;
            break;
        }
        chosen -= a.weight;
    }
    const uint32_t pick = m_rng();
    // Two steps in three run their action from the timer. The carrier and the delay are drawn in
    // either case, so that a direct step uses up just as many numbers.
    const bool inWait = m_rng() % 3 != 0;
    const uint32_t carrierPick = m_rng();
    // Short: most replies come within milliseconds.
    const int delayMs = static_cast<int>(1 + m_rng() % 12);

    // What the step before asked for must not excuse a missing row, or condemn an update window,
    // of this one.
    m_deleting.clear();
    m_updateFor.clear();
    m_rowsBefore.clear();
    // RowDisagreements uses these addresses to tell whether a DELETE took a row that it was not
    // for.
    for (long row = 0; row < m_frame->GetCameraList()->GetItemCount(); ++row)
        m_rowsBefore.push_back(m_frame->Sources().At(static_cast<int>(row)).m_address);
    const std::string head = "step " + std::to_string(step) + ": " + action->name;
    if (!inWait)
    {
        // Recorded before the action runs, so that the trail of a process that dies inside it
        // names the step.
        Record(head + " now");
        const std::string did = Act(*action, pick);
        Record("  -> " + (did.empty() ? std::string("nothing to act on") : did));
        return;
    }
    m_hookAction = action;
    m_hookPick = pick;
    m_hookFired = false;
    m_hookDid.clear();
    Record(head + " from a timer after " + std::to_string(delayMs) + " ms");
    // Armed before the carrier starts, because the timer is meant to fire while the carrier's
    // exchange holds the loop.
    m_hook.StartOnce(delayMs);
    const std::string carried = Carry(carrierPick);
    // The carrier may have ended before the timer was due, or found nothing to do; the action then
    // runs here, outside an exchange. Stopping the timer afterwards keeps a late hook out of the
    // next step.
    WaitFor([this] { return m_hookFired; }, seconds(3));
    m_hook.Stop();
    Record("  carrier: " + (carried.empty() ? std::string("none") : carried));
    Record("  -> " + (m_hookDid.empty() ? std::string("nothing to act on") : m_hookDid));
}

// The one door to the actions: they use m_frame without asking, so a window that closed in the
// meantime must be noticed here.
std::string StressRun::Act(const Action& action, uint32_t pick)
{
    if (m_frameGone)
        return "";
    return action.run(*this, pick);
}

// Starts something that waits in the event loop, so that the hook can fire inside it. The four
// kinds are tried in turn from pick % 4 until one finds something to do: a pick of 6 tries the
// apply or page read, then the inquiry, the keypad and the tap.
std::string StressRun::Carry(uint32_t pick)
{
    if (m_frameGone || Control() == nullptr)
        return "";
    for (uint32_t i = 0; i < 4; ++i)
    {
        std::string carried;
        // The keypad and the page act on the selected camera, so it counts as the carrier. Tap and
        // Inquire put their own camera here, and OnHook reads it to name the kind of wait.
        m_carrierAddress = Control()->Current().Address();
        switch ((pick + i) % 4)
        {
        case 3:
            carried = Inquire(pick >> 4);
            break;
        case 0:
            carried = Act(Named("keypad"), pick >> 4);
            break;
        case 1:
            carried = Tap(pick >> 4);
            break;
        default:
            // In advanced mode the columns' apply; the page's read otherwise.
            carried = CarryApply(pick >> 4);
            if (carried.empty())
                carried = Act(Named("page"), pick >> 4);
            break;
        }
        if (!carried.empty())
            return carried;
    }
    return "";
}

std::string StressRun::CarryApply(uint32_t pick)
{
    // Only where two columns show identified cameras already: the carrier
    // must not tick and identify first.
    MyAdvancedWindow* window = m_frame->GetAdvancedWindow();
    // The window is looked at first because IdentifiedColumns would enter advanced mode by itself.
    if (!window || !window->IsShownOnScreen() || IdentifiedColumns().size() < 2)
        return "";
    // A copy opens a menu and spends time there before it sends anything. While this is set,
    // OnHook puts itself off until an exchange is under way, as it would otherwise fire over the
    // menu.
    m_hookWaitsForTheApply = true;
    const std::string carried = CopyTo(pick);
    m_hookWaitsForTheApply = false;
    return carried;
}

// Runs the step's action inside whatever the loop is doing. The kind of wait is worked out before
// the action, because the action's own sends change what is under way.
void StressRun::OnHook(wxTimerEvent&)
{
    if (m_hookFired || m_hookAction == nullptr)
        return;
    const bool inside = !m_frameGone && Control() && Control()->IsBusy();
    // Looks again every 5 ms. Once CarryApply has cleared the flag, the hook fires even without an
    // exchange, so the step does not lose its action.
    if (m_hookWaitsForTheApply && !inside)
    {
        m_hook.StartOnce(5);
        return;
    }
    // Set before the action, whose own waits run the event loop again, so that a second timer
    // event cannot start it twice.
    m_hookFired = true;
    // What the loop was waiting in when the hook came: a reply, or an
    // operation's pause between its sends.
    const char* kind = nullptr;
    if (inside)
    {
        const StressWorld::Camera* carrier = m_world.CameraAt(m_carrierAddress);
        // Busy with no send under way is a pause between an operation's sends. Otherwise the
        // carrier's camera decides: one with a serial number waits on its line, any other on the
        // network.
        kind = !Control()->SendUnderWay()             ? kPacingWait
               : carrier && carrier->serialId != 0 ? kSerialWait
                                                   : kNetworkWait;
    }
    m_hookDid = Act(*m_hookAction, m_hookPick);
    if (m_hookDid.empty())
        m_hookDid = "nothing to act on";
    if (kind != nullptr)
    {
        // Counted by kind, so the caller of the run can see which sorts of wait were really hit.
        ++m_outcome.insideWaits;
        ++m_outcome.insideWaitsOf[kind];
        m_hookDid += std::string(" [inside a ") + kind + "]";
    }
}

// Lets the program come to rest, then compares. The order counts: the exchanges must end before
// the idle check means anything, and both must be over before list, tiles and table can be
// expected to agree. Returns true while the run has no violation. With the window gone there is
// nothing here to compare.
bool StressRun::CheckAfterStep()
{
    if (!m_outcome.violations.empty() || m_frameGone)
        return m_outcome.violations.empty();
    if (!WaitFor([this] { return Settled(); }, kExchangesEnd))
        Violation("the exchanges did not end within " + std::to_string(kExchangesEnd.count()) + " ms");
    // An event for the window, as any input gives it: the loop handles it
    // and then, with nothing left to do, runs its idle handlers.
    // The idle count when the event was handled; -1 before.
    auto idleMark = std::make_shared<int>(-1);
    m_frame->CallAfter([this, idleMark] { *idleMark = m_idleCount; });
    int passes = 0;
    const int64_t askedUs = veldran::test::CamsimNowUs();
    // The count must be higher than the mark: an idle pass from before the event says nothing
    // about whether the loop came to rest after it.
    if (!WaitFor([&] { return ++passes, *idleMark >= 0 && m_idleCount > *idleMark; }, kIdleAfterExchange))
    {
        // The program's log from the moment the event was queued, for what kept the loop busy
        // meanwhile.
        for (const std::string& line : m_replies.LogSince(askedUs))
            Record("  log " + line);
        Violation(std::string(*idleMark >= 0 ? "the loop ran no idle handler" : "the window did not take its events") +
                  " within " + std::to_string(kIdleAfterExchange.count()) + " ms of the last exchange's end (" +
                  std::to_string(passes) + " passes of the loop" + ")");
    }
    // A menu whose row went before it could open takes no choice of a later one.
    for (auto& owner : m_menuChoices)
        owner.second.clear();
    // The list is worked out again after the time-out, so the messages describe the state as it is
    // then.
    if (!WaitFor([this] { return StateDisagreements().empty(); }, kStateAgrees, milliseconds(20)))
        for (const std::string& line : StateDisagreements())
            Violation(line);
    if (!WaitFor([this] { return RowDisagreements().empty(); }, kStateAgrees, milliseconds(20)))
        for (const std::string& line : RowDisagreements())
            Violation(line);
    // Drives still held by the operator are passed along, as their stops are not due yet.
    if (!WaitFor([this] { return m_ledger.UnstoppedDrives(m_world, HeldDrives()).empty(); }, kStopsArrive,
                 milliseconds(50)))
        for (const std::string& line : m_ledger.UnstoppedDrives(m_world, HeldDrives()))
            Violation(line);
    // These four checks come after the waits for rest and for stops, so that the traffic of the
    // step is in the logs when they read them.
    for (const std::string& line : m_ledger.MisdirectedCommands(m_world))
        Violation(line);
    for (const std::string& line : m_ledger.StrayOperationTraffic(m_world))
        Violation(line);
    for (const std::string& line : m_replies.MistakenReplies(m_world))
        Violation(line);
    for (const std::string& line : m_records.ForeignRecords(TickedRecords(), m_world))
        Violation(line);
    return m_outcome.violations.empty();
}

// A ticked camera without a record is left out here; StateDisagreements is what reports it.
std::vector<const CameraInfo*> StressRun::TickedRecords() const
{
    std::vector<const CameraInfo*> records;
    for (long row : Rows(true))
        if (const CameraInfo* record = Control()->FindCamera(m_frame->Sources().At(static_cast<int>(row)).m_address))
            records.push_back(record);
    return records;
}

// Closes the window, in half the runs from the timer inside a carrier's exchange, and then checks
// the traffic once more. List, tiles and table went with the frame, so only the ledger and the
// replies are left to compare.
bool StressRun::CheckClose()
{
    const uint32_t carrierPick = m_rng();
    const bool inWait = m_rng() % 2 == 0;
    const int delayMs = static_cast<int>(1 + m_rng() % 40);
    const auto started = std::chrono::steady_clock::now();
    if (inWait)
    {
        // The close goes out from the timer, inside whatever exchange runs then.
        Record("close from a timer after " + std::to_string(delayMs) + " ms");
        // Bound later than OnHook and for the hook's own id, so it comes first, and without a Skip
        // OnHook does not run. It only queues the close: the frame handles it when the loop next
        // takes its events.
        m_sink.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { QueueCommandEvent(m_frame, MYEVT_TITLEBAR_CLOSE); },
                    m_hook.GetId());
        m_hookAction = nullptr;
        m_hook.StartOnce(delayMs);
        const std::string carried = Carry(carrierPick);
        Record("  carrier: " + (carried.empty() ? std::string("none") : carried));
    }
    else
    {
        Record("close now");
        QueueCommandEvent(m_frame, MYEVT_TITLEBAR_CLOSE);
    }
    if (!WaitFor([this] { return m_frameGone; }, kCloseEnds))
    {
        Violation("the window did not close within " + std::to_string(kCloseEnds.count()) + " ms");
        return false;
    }
    const auto took = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started);
    Record("  closed after " + std::to_string(took.count()) + " ms");
    // No control can be held without its window. From here the ledger gets no list of held drives,
    // so each drive still counted must have had its stop.
    m_held.clear();
    if (!WaitFor([this] { return m_ledger.UnstoppedDrives(m_world).empty(); }, kStopsArrive, milliseconds(50)))
        for (const std::string& line : m_ledger.UnstoppedDrives(m_world))
            Violation("after the close: " + line);
    for (const std::string& line : m_ledger.MisdirectedCommands(m_world))
        Violation("after the close: " + line);
    for (const std::string& line : m_ledger.StrayOperationTraffic(m_world))
        Violation("after the close: " + line);
    for (const std::string& line : m_replies.MistakenReplies(m_world))
        Violation("after the close: " + line);
    return m_outcome.violations.empty();
}

// Turns a check that silently stopped working into a violation. The totals are also put in the
// outcome for the caller; the serial inquiries were counted there by Inquire as they ran.
void StressRun::CheckSomethingChecked()
{
    std::map<std::string, int>& checked = m_outcome.checked;
    checked["drives and stops"] = static_cast<int>(m_ledger.Matched());
    checked["network replies"] = m_replies.Checked();
    checked["identifications"] = m_records.Identifications();
    checked["settings blocks"] = m_records.Blocks();
    // What the cameras saw: a check that compared nothing of it proves
    // nothing (its inputs changed shape: log lines, packets, record fields).
    int received = 0;
    // Counted from the simulators' side, so they do not depend on the program's log, which is the
    // very thing in doubt.
    int sent = 0;
    for (size_t sim = 0; sim < m_world.SimCount(); ++sim)
        for (const veldran::test::CamsimLogRecord& record : m_world.AllTraffic(sim))
        {
            received += record.via == "udp" && record.dir == "rx";
            sent += record.via == "udp" && record.dir == "tx";
        }
    const auto none = [this](const std::string& check, const std::string& seen) {
        Violation("the " + check + " check compared nothing, though " + seen);
    };
    if (m_ledger.IssuedCount() > 0 && m_ledger.Matched() == 0)
        none("drive and stop", std::to_string(m_ledger.IssuedCount()) + " were issued");
    // Requests that arrived while the log shows none mean the log lines are no longer recognised.
    // Only with requests seen does the second test apply: four replies and none taken still pass,
    // five do not.
    if (received > 0 && m_replies.Requests() == 0)
        none("network reply", "the network cameras received " + std::to_string(received) + " requests");
    else if (sent >= kRepliesSomeTaken && m_replies.Checked() == 0)
        none("network reply", "the network cameras sent " + std::to_string(sent) + " replies");
}

// Does not stop the action under way; the run ends when the step loop next looks at the list of
// violations.
void StressRun::Violation(const std::string& what)
{
    m_outcome.violations.push_back(what);
    Record("VIOLATION: " + what);
}

// Runs the event loop until done() holds or the bound is over. The condition is tested before the
// clock, so it gets a last look after the final pass, and one that already holds costs no pass. A
// handler that runs long in a pass can overrun the bound, as the clock is read only between
// passes.
bool StressRun::WaitFor(const std::function<bool()>& done, milliseconds bound, milliseconds poll)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;)
    {
        m_beatMs = NowMs();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // A poll shorter than 50 ms is raised to 50, for the reason Pump gives.
        Pump(std::max(poll, milliseconds(50)));
    }
}

void StressRun::Pump(milliseconds slice)
{
    // Queued events, native events and timers, but idle events only as the
    // loop runs them itself: they say the window answers. A pass ends with
    // the first event it handles; a short slice would starve the idle
    // handlers on a loaded machine, as its own time-out comes first.
    wxTheApp->ProcessPendingEvents();
    // Without a running event loop there is nothing to dispatch, and only the pending events above
    // are handled.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->DispatchTimeout(static_cast<unsigned long>(slice.count()));
}

// At rest means that the table could release a camera at once, that no work waits in the idle
// queue and that the frame is not busy. A closed window counts as at rest, or each wait for it
// would use up its full time.
bool StressRun::Settled() const
{
    const CameraControl* table = Control();
    return m_frameGone || table == nullptr ||
           (table->ReleasesAtOnce() && IdleQueue::Program().Waiting() == 0 && !m_frame->IsBusy());
}

// Compares each row's tick with its tile, its camera-table slot and its serial line, in both
// directions, and returns one line for each mismatch. An empty result means they agree. It changes
// nothing in the program, so WaitFor can call it again and again.
std::vector<std::string> StressRun::StateDisagreements() const
{
    std::vector<std::string> found;
    if (m_frameGone)
        return found;
    CameraControl* table = Control();
    MyListCtrl* list = m_frame->GetCameraList();
    int ticked = 0;
    std::vector<int> serialTicked; // the COM ports of ticked serial rows
    for (long row = 0; row < list->GetItemCount(); ++row)
    {
        const MyCameraSource& source = m_frame->Sources().At(static_cast<int>(row));
        const bool on = list->IsItemChecked(row);
        const bool tile = TileOf(source.m_address) != nullptr;
        const bool slot = table->FindCamera(source.m_address) != nullptr;
        const std::string name = "row " + std::to_string(row) + " (" + source.m_address.ToStdString() + ")";
        ticked += on;
        if (on && source.m_type == CAMERA_TYPE_SERIAL)
            serialTicked.push_back(source.m_comPort);
        if (on && !tile)
            found.push_back(name + " is ticked but has no tile");
        if (on && !slot)
            found.push_back(name + " is ticked but has no camera-table slot");
        if (!on && tile)
            found.push_back(name + " is released but keeps its tile");
        if (!on && slot)
            found.push_back(name + " is released but keeps its camera-table slot");
        if (!on && source.m_comHandle != nullptr)
            found.push_back(name + " is released but holds its serial line open");
    }
    // Catches a slot whose address no row has any more, which the loop over the rows cannot see.
    if (table->CameraCount() != ticked)
        found.push_back("the camera table holds " + std::to_string(table->CameraCount()) + " cameras for " +
                        std::to_string(ticked) + " ticked rows");
    // Tests a line without a ticked row by opening it: this fails while someone else holds it, and
    // a port that did open is closed again at the end of the test. A dead simulator's line is
    // passed over, since failing to open it would prove nothing about a holder.
    for (int com : m_world.Lines())
        if (std::find(serialTicked.begin(), serialTicked.end(), com) == serialTicked.end() &&
            m_world.Live(m_world.LineSim(com)) && SerialPort::Open(com) == nullptr)
            found.push_back("the serial line COM" + std::to_string(com) + " is held open though no ticked row uses it");
    return found;
}

// Turns null once the frame is gone, which can happen in any wait that runs the event loop. Ask
// again after such a wait and do not keep the pointer.
CameraControl* StressRun::Control() const
{
    return m_frameGone ? nullptr : m_frame->GetSimpleWindow()->Control();
}

// Null when the grid has no tile for the address. The frame must still be there.
MyImagePanel* StressRun::TileOf(const wxString& address) const
{
    return m_frame->GetSimpleWindow()->m_pGrid->FindPanel(address);
}

std::vector<long> StressRun::Rows(bool ticked) const
{
    std::vector<long> rows;
    MyListCtrl* list = m_frame->GetCameraList();
    for (long row = 0; row < list->GetItemCount(); ++row)
        if (list->IsItemChecked(row) == ticked)
            rows.push_back(row);
    return rows;
}

std::vector<long> StressRun::RowsWithTiles() const
{
    std::vector<long> rows;
    for (long row : Rows(true))
        if (TileOf(m_frame->Sources().At(static_cast<int>(row)).m_address))
            rows.push_back(row);
    return rows;
}

// Null when no ticked camera has a tile. The pointer leads into the frame's own list, whose rows
// may change while the loop runs, so Drive and Tap copy the address before they send.
MyCameraSource* StressRun::PickTiledSource(uint32_t pick) const
{
    const std::vector<long> rows = RowsWithTiles();
    return rows.empty() ? nullptr : &m_frame->Sources().At(static_cast<int>(PickOf(rows, pick)));
}

// Presses only what the operator could press. True means the button got its event and its handlers
// have returned, not that they did anything.
bool StressRun::Press(wxWindow* button)
{
    if (!button->IsEnabled() || !button->IsShownOnScreen())
        return false;
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
    return true;
}

// Starts a drive and leaves it held, by a key on the camera's tile or by a knob that sends
// directly. Release, an untick or the close ends it later.
std::string StressRun::Drive(uint32_t pick, bool key)
{
    const MyCameraSource* source = PickTiledSource(pick);
    if (!source)
        return "";
    const wxString address = source->m_address;
    MyImagePanel* tile = TileOf(address);
    const Motion motion = (pick >> 8) % 2 == 0 ? Motion::PanTilt : Motion::Zoom;
    const std::string what = std::string(TrafficLedger::Name(motion)) + " " + address.ToStdString();
    // A tile takes one held key at a time, and a camera one held knob for each motion; a second
    // one would make it unclear which stop belongs to which drive.
    for (const Held& held : m_held)
        if (key ? held.tile == tile : (held.tile == nullptr && held.address == address && held.motion == motion))
            return "";
    m_ledger.Issued(LedgerAddress(address), motion, false);
    // The program lets go of held controls of its own accord (a tile that
    // loses the focus, a rescan): that stop may come before the operator's.
    m_ledger.Issued(LedgerAddress(address), motion, true);
    // Entered before the send: an action that the hook runs inside this send's wait must already
    // find the control held, so that it can release or untick it.
    m_held.push_back({address, motion, key ? tile : nullptr});
    if (key)
    {
        SendKey(tile, wxEVT_CHAR_HOOK, motion == Motion::PanTilt ? WXK_LEFT : WXK_UP, motion == Motion::Zoom);
        return "press the " + what + " key";
    }
    const int result = motion == Motion::PanTilt ? Control()->SendDrive(address, VISCA_PT_LEFT, 0, 9, 9)
                                                 : Control()->SendDrive(address, VISCA_ZOOM_TELE, 3);
    // Turned away or dropped behind a kept stop: it never went out.
    if (result == -1 && Control() && Control()->LastSendTurnedAway())
        m_ledger.WithdrawDrive(LedgerAddress(address), motion);
    return "hold the " + what + " knob: " + std::to_string(result);
}

// The drives whose stop is not due yet. An unticked camera's drive is left out although its
// control is still held, because the untick itself must have stopped it.
std::vector<TrafficLedger::Drive> StressRun::HeldDrives() const
{
    std::vector<TrafficLedger::Drive> drives;
    for (const Held& held : m_held)
        if (!held.unticked)
            drives.emplace_back(LedgerAddress(held.address), held.motion);
    return drives;
}

std::string StressRun::Release(uint32_t pick)
{
    if (m_held.empty())
        return "";
    const size_t index = pick % m_held.size();
    // Copied and taken out before the stop is sent: the send may run another action that changes
    // m_held, which would leave a reference dangling and could release the same control twice.
    const Held held = m_held[index];
    m_held.erase(m_held.begin() + static_cast<long>(index));
    if (held.tile)
    {
        // The stop goes where the tile's camera is now. Any key release
        // stops the pan and tilt unless the tile's zoom key drove: a zoom
        // key whose drive its tile let go of before (a lost focus) brings
        // the pan-tilt stop.
        if (held.tile->HasSource())
        {
            // The tile may show another camera than when the key went down, so the stop is booked
            // for the one it shows now. A tile without a camera has nothing to stop.
            const std::string now = LedgerAddress(held.tile->m_source.m_address);
            m_ledger.Issued(now, held.motion, true);
            if (held.motion != Motion::PanTilt)
                m_ledger.Issued(now, Motion::PanTilt, true);
        }
        SendKey(held.tile, wxEVT_KEY_UP, held.motion == Motion::PanTilt ? WXK_LEFT : WXK_UP,
                held.motion == Motion::Zoom);
        return std::string("let go of the ") + TrafficLedger::Name(held.motion) + " key of " +
               held.address.ToStdString();
    }
    m_ledger.Issued(LedgerAddress(held.address), held.motion, true);
    const int result = held.motion == Motion::PanTilt ? Control()->SendStop(held.address, VISCA_PT_STOP, 0, 1, 1)
                                                      : Control()->SendStop(held.address, VISCA_ZOOM_STOP);
    return std::string("let go of the ") + TrafficLedger::Name(held.motion) + " knob of " +
           held.address.ToStdString() + ": " + std::to_string(result);
}

// Each call takes out the first control, so the loop ends. It also ends when the window goes,
// since Release needs the frame.
void StressRun::ReleaseAll()
{
    while (!m_held.empty() && !m_frameGone)
        Record("  " + Release(0));
}

// A short drive with its stop, sent from the code that carries a hook: the hook can fire in the
// wait of either send.
std::string StressRun::Tap(uint32_t pick)
{
    const MyCameraSource* source = PickTiledSource(pick);
    if (!source)
        return "";
    const wxString address = source->m_address;
    // The tap's stop would also end a pan-tilt that is still held, and the held drive would then
    // look stopped before its release.
    for (const Held& held : m_held)
        if (held.address == address && held.motion == Motion::PanTilt)
            return "";
    m_ledger.Issued(LedgerAddress(address), Motion::PanTilt, false);
    m_carrierAddress = address;
    const int drive = Control()->SendDrive(address, VISCA_PT_RIGHT, 0, 5, 5);
    if (drive == -1 && Control() && Control()->LastSendTurnedAway())
        m_ledger.WithdrawDrive(LedgerAddress(address), Motion::PanTilt);
    // Booked after the drive's wait, in which other controls may have gone out.
    m_ledger.Issued(LedgerAddress(address), Motion::PanTilt, true);
    // After a close during the drive no stop is sent here, and the trail shows -3 in place of a
    // result.
    const int stop = Control() ? Control()->SendStop(address, VISCA_PT_STOP, 0, 1, 1) : -3;
    return "tap pan-tilt " + address.ToStdString() + ": " + std::to_string(drive) + ", " + std::to_string(stop);
}

// Picks a ticked camera that has a slot, as the other Inquire uses its record unchecked. If an
// exchange on a serial line is waiting, cameras that share its COM port are preferred, the waiting
// one itself excepted.
std::string StressRun::Inquire(uint32_t pick)
{
    // Inside a line's wait, another camera of that line first: its answer
    // comes while the first camera's reply is awaited.
    const StressWorld::Camera* waiting = Control()->IsBusy() ? m_world.CameraAt(m_carrierAddress) : nullptr;
    std::vector<long> rows;
    std::vector<long> lineMates;
    for (long row : Rows(true))
    {
        const MyCameraSource& source = m_frame->Sources().At(static_cast<int>(row));
        if (!Control()->FindCamera(source.m_address))
            continue;
        rows.push_back(row);
        if (waiting && waiting->com != 0 && source.m_type == CAMERA_TYPE_SERIAL && source.m_comPort == waiting->com &&
            !source.m_address.IsSameAs(m_carrierAddress, false))
            lineMates.push_back(row);
    }
    if (rows.empty())
        return "";
    return Inquire(m_frame->Sources().At(static_cast<int>(PickOf(lineMates.empty() ? rows : lineMates, pick))).m_address);
}

// Sends one zoom position inquiry of the run's own. The address must have a slot in the camera
// table.
std::string StressRun::Inquire(const wxString& address)
{
    MyVISCA* transport = Control()->FindCamera(address)->m_transport;
    // Inside another exchange the outer camera stays the carrier, since it is the one whose wait
    // is being used.
    if (!Control()->IsBusy())
        m_carrierAddress = address;
    // Taken before the send, so that the camera's answer is bound to be later. With the second
    // time below it frames the inquiry for the ledger, which can then tell it from the program's
    // own traffic.
    const int64_t sentUs = veldran::test::CamsimNowUs();
    const CameraReply reply = Control()->Request(transport, VISCA_INQ_ZOOM_POSITION, address, ViscaParams{});
    m_ledger.OwnRequest(LedgerAddress(address), sentUs, veldran::test::CamsimNowUs());
    const int result = reply.result;
    const StressWorld::Camera* camera = m_world.CameraAt(address);
    // Only a serial camera's answer is checked here; network replies are compared later from the
    // program's log by MistakenReplies.
    if (result > 0 && camera && camera->serialId != 0)
    {
        ++m_outcome.checked["serial inquiries"];
        std::string problem = ReplyCheck::SerialReplyProblem(m_world, *camera, sentUs, reply.payload);
        // The simulator logs a reply just after writing it to the line, so
        // the program may have read it first: its log is read again until
        // it has caught up (no event loop runs meanwhile).
        const auto logged = std::chrono::steady_clock::now() + kLogCatchesUp;
        while (!problem.empty() && std::chrono::steady_clock::now() < logged)
        {
            std::this_thread::sleep_for(milliseconds(10));
            problem = ReplyCheck::SerialReplyProblem(m_world, *camera, sentUs, reply.payload);
        }
        if (!problem.empty())
            Violation(problem);
    }
    return "inquire the zoom position of " + address.ToStdString() + ": " + std::to_string(result);
}

// Makes two cameras of one line answer right after each other, with the first one late, so that
// its answer can fall into the wait of the second.
std::string StressRun::LineReads(uint32_t pick)
{
    // Two tiled cameras of one line, the late one of the pair first; the
    // operator ticks the other camera of a line for it first.
    const auto linePairs = [this] {
        std::vector<const MyCameraSource*> sources;
        for (long row : RowsWithTiles())
            sources.push_back(&m_frame->Sources().At(static_cast<int>(row)));
        std::vector<std::pair<const MyCameraSource*, const MyCameraSource*>> pairs;
        // Comparing the addresses keeps a camera from being paired with itself and gives each pair
        // once, with the lower address first.
        for (const MyCameraSource* a : sources)
            for (const MyCameraSource* b : sources)
                if (a->m_type == CAMERA_TYPE_SERIAL && b->m_type == CAMERA_TYPE_SERIAL &&
                    a->m_comPort == b->m_comPort && a->m_address < b->m_address)
                    pairs.emplace_back(a, b);
        return pairs;
    };
    // The operator ticks the listed cameras of a line that has no pair yet.
    std::string ticked;
    if (linePairs().empty())
    {
        const std::vector<int> lines = m_world.Lines();
        const int com = PickOf(lines, pick >> 16);
        for (long row : Rows(false))
        {
            const MyCameraSource& source = m_frame->Sources().At(static_cast<int>(row));
            if (source.m_type != CAMERA_TYPE_SERIAL || source.m_comPort != com)
                continue;
            m_frame->GetCameraList()->CheckItem(row, true);
            ticked += "tick row " + std::to_string(row) + " " + source.m_address.ToStdString() + ", ";
        }
        // Twice the usual time, as both cameras of the line may have to be identified one after
        // the other.
        WaitFor([this] { return Control() == nullptr || !Control()->IsIdentifying(); }, 2 * kIdentified);
    }
    // Looked up again, since the ticks may have brought a pair. If not, the ticks alone are what
    // this action did.
    const auto pairs = linePairs();
    if (pairs.empty() || !Control())
        return ticked;
    const auto [first, second] = PickOf(pairs, pick);
    // Copied because the sends below run the event loop, which may change the list that the pair
    // points into.
    const wxString a = first->m_address;
    const wxString b = second->m_address;
    // Each line has a camera late with one kind of answer: its zoom
    // position on the first, its picture block on the second.
    if (m_world.LateWith(first->m_comPort) == StressWorld::Late::ZoomPosition)
    {
        // Each answer checked against the camera asked.
        std::string did = ticked + Inquire(a) + "; ";
        // The first camera is asked in a statement of its own, so it is surely asked before the
        // second. The second is left out if it lost its slot during that wait.
        return did + (Control() && Control()->FindCamera(b) ? Inquire(b) : std::string());
    }
    // The picture page of one, then of the other: each reads its block.
    MyButton* picture = m_frame->GetSimpleWindow()->GetProperties()->m_pPictureTab;
    std::string did = ticked;
    for (const wxString& address : {a, b})
    {
        // Found anew for each camera: reading the first one's page may have let the loop remove or
        // move rows. A result below 0 means the row is gone.
        const int row = m_frame->Sources().Find(address);
        if (row < 0 || !TileOf(address))
            break;
        m_frame->CameraSelected(&m_frame->Sources().At(row));
        did += "select " + address.ToStdString() + (Press(picture) ? " and read its picture page; " : "; ");
    }
    return did;
}

// Only unticked serial rows are used, through the same command that the list's menu runs.
std::string StressRun::ClassId(uint32_t pick)
{
    std::vector<long> rows;
    for (long row : Rows(false))
        if (m_frame->Sources().At(static_cast<int>(row)).m_type == CAMERA_TYPE_SERIAL)
            rows.push_back(row);
    if (rows.empty())
        return "";
    // IDs 1 to 3 (the line's cameras), CLASS 8 (the one that answers) and a CLASS no camera answers.
    const int items[] = {kIdItemFirst, kIdItemFirst + 1, kIdItemFirst + 2, 8, 3};
    const long row = PickOf(rows, pick);
    const int item = items[(pick >> 8) % std::size(items)];
    // Kept from before the command, which may give the row another address, so that the trail
    // names the row as it was.
    const wxString was = m_frame->Sources().At(static_cast<int>(row)).m_address;
    m_frame->GetCameraList()->RunMenuCommand(row, item);
    return std::string(IsIdItem(item) ? "ID " : "CLASS ") + ClassIdItemLabel(item).ToStdString() + " of row " +
           std::to_string(row) + " " + was.ToStdString();
}

// The columns in use: enabled, and with a live record that is identified. The call may change the
// program's mode, because it presses the button for advanced mode when that window is not shown.
// An empty result also covers a button that could not be pressed.
std::vector<MyAdvancedPanel*> StressRun::IdentifiedColumns()
{
    // The operator enters advanced mode for it first.
    if (!m_frame->GetAdvancedWindow() || !m_frame->GetAdvancedWindow()->IsShownOnScreen())
        Press(m_frame->GetToolbar()->m_pEnterAdvancedButton);
    std::vector<MyAdvancedPanel*> columns;
    MyAdvancedWindow* window = m_frame->GetAdvancedWindow();
    if (!window || !window->IsShownOnScreen())
        return columns;
    for (int i = 0; i < MyAdvancedWindow::kColumnCount; ++i)
    {
        const CameraInfo* live = window->Column(i)->Holder()->LiveRecord();
        if (live && live->m_identified && window->Column(i)->IsEnabled())
            columns.push_back(window->Column(i));
    }
    return columns;
}

// Presses READ PRESET and books the traffic it may cause between the two times. No camera is given
// as written to, since a read has no target.
std::string StressRun::ReadColumn(uint32_t pick)
{
    const std::vector<MyAdvancedPanel*> columns = IdentifiedColumns();
    if (columns.empty())
        return "";
    MyAdvancedPanel* column = PickOf(columns, pick);
    const wxString address = column->Holder()->LiveRecord()->m_address;
    // Asked before the press: a camera whose identification is under way gets commands in the same
    // time that are not this operation's.
    const std::vector<std::string> cameras = Identifying({LedgerAddress(address)});
    const int64_t fromUs = veldran::test::CamsimNowUs();
    if (!Press(column->Button("READ PRESET")))
        return "";
    const std::string what = "READ PRESET of column " + std::to_string(column->Column() + 1) + " " +
                             address.ToStdString();
    m_ledger.Operation(what, {}, cameras, fromUs, veldran::test::CamsimNowUs());
    return what;
}

std::string StressRun::CopyTo(uint32_t pick)
{
    std::vector<MyAdvancedPanel*> columns = IdentifiedColumns();
    // Columns take the cameras identified when advanced mode is entered: the
    // operator ticks another camera for the copy and enters it again once
    // that one is identified.
    std::string did;
    if (columns.size() < 2)
    {
        const std::vector<long> unticked = Rows(false);
        if (!unticked.empty())
        {
            const long row = PickOf(unticked, pick >> 16);
            m_frame->GetCameraList()->CheckItem(row, true);
            did = "tick row " + std::to_string(row) + " " + m_frame->Sources().At(row).m_address.ToStdString() + ", ";
            WaitFor([this] { return Control() == nullptr || !Control()->IsIdentifying(); }, kIdentified);
        }
        MyToolbar* bar = m_frame->GetToolbar();
        // Leaving and entering makes the window fill its columns again. If leaving is refused,
        // entering is not tried.
        if (Press(bar->m_pExitAdvancedButton))
            Press(bar->m_pEnterAdvancedButton);
        columns = IdentifiedColumns();
    }
    if (columns.empty())
        return "";
    MyAdvancedPanel* source = PickOf(columns, pick);
    MyAdvancedWindow* window = m_frame->GetAdvancedWindow();
    // The menu lists the other columns in order, then ALL.
    std::vector<int> others;
    // Gives each menu item its column. With four columns and the third as the source the list is
    // 0, 1, 3, so item 3 means the fourth column and item 4 means ALL.
    for (int i = 0; i < MyAdvancedWindow::kColumnCount; ++i)
        if (i != source->Column())
            others.push_back(i);
    // An item of a column with a camera, or ALL.
    std::vector<int> items;
    // Items of empty columns are left out of the choice but keep their numbers, because the menu
    // lists them too. ALL is possible in any case, so the list is never empty.
    for (size_t i = 0; i < others.size(); ++i)
        if (window->Column(others[i])->Holder()->LiveRecord())
            items.push_back(static_cast<int>(i + 1));
    items.push_back(static_cast<int>(others.size() + 1));
    const int choice = PickOf(items, pick >> 8);
    std::vector<std::string> targets;
    // ALL takes each other column that has a record; a single item matches only its own index plus
    // one.
    for (size_t i = 0; i < others.size(); ++i)
        if (choice == static_cast<int>(others.size() + 1) || choice == static_cast<int>(i + 1))
            if (const CameraInfo* live = window->Column(others[i])->Holder()->LiveRecord())
                targets.push_back(LedgerAddress(live->m_address));
    const std::string from = LedgerAddress(source->Holder()->LiveRecord()->m_address);
    // The camera selected may be any, not only one of the copy's.
    const std::vector<long> tiles = RowsWithTiles();
    if (!tiles.empty())
    {
        MyCameraSource& selected = m_frame->Sources().At(static_cast<int>(PickOf(tiles, pick >> 24)));
        m_frame->CameraSelected(&selected);
        did += "select " + selected.m_address.ToStdString() + ", ";
    }
    // A copy may talk to its source, its targets and any camera that is being identified
    // meanwhile, but may change only the targets.
    std::vector<std::string> read = targets;
    read.push_back(from);
    read = Identifying(read);
    const int64_t fromUs = veldran::test::CamsimNowUs();
    // When the button cannot be pressed, the choice stays queued until CheckAfterStep clears it.
    if (!ChooseFromMenu(source, choice, [&] { return Press(source->Button("COPY TO")); }))
        return "";
    std::string what = did + "COPY TO item " + std::to_string(choice) + " of column " +
                       std::to_string(source->Column() + 1) + " " + from + " (for";
    for (const std::string& target : targets)
        what += " " + target;
    what += ")";
    m_ledger.Operation(what, targets, read, fromUs, veldran::test::CamsimNowUs());
    return what;
}

// Chooses one item of the COMPARE menu, which unlike COPY TO has no ALL. Nothing is done when no
// other column has a camera.
std::string StressRun::Compare(uint32_t pick)
{
    const std::vector<MyAdvancedPanel*> columns = IdentifiedColumns();
    if (columns.empty())
        return "";
    MyAdvancedPanel* source = PickOf(columns, pick);
    MyAdvancedWindow* window = m_frame->GetAdvancedWindow();
    // The menu lists the other columns in order.
    std::vector<int> items;
    int item = 0;
    // The comma counts each other column before its record is looked at, so numbers match the
    // menu's places. With the second of four columns as the source and the third empty, the items
    // are 1 and 3.
    for (int i = 0; i < MyAdvancedWindow::kColumnCount; ++i)
        if (i != source->Column() && (++item, window->Column(i)->Holder()->LiveRecord()))
            items.push_back(item);
    if (items.empty())
        return "";
    const int choice = PickOf(items, pick >> 8);
    if (!ChooseFromMenu(source, choice, [&] { return Press(source->Button("COMPARE")); }))
        return "";
    return "COMPARE item " + std::to_string(choice) + " of column " + std::to_string(source->Column() + 1);
}

// Opens a menu by way of open() and has the given item chosen once it shows. The choice goes into
// the owner's queue first, because the menu may open before open() returns. The result is that of
// open() and does not say whether a menu came up.
bool StressRun::ChooseFromMenu(wxWindow* owner, int choice, const std::function<bool()>& open)
{
    // The handler is bound on the first use only; the entry made below marks the owner as done. A
    // second binding would take two choices for one menu.
    if (m_menuChoices.find(owner) == m_menuChoices.end())
        owner->Bind(wxEVT_MENU_OPEN, [this, owner](wxMenuEvent& event) {
            event.Skip();
            std::deque<int>& choices = m_menuChoices[owner];
            // A menu that nobody queued a choice for is left alone.
            if (choices.empty())
                return;
            if (Control() && Control()->IsBusy())
                Violation("a menu opened inside an exchange's wait");
            m_chooserKeys = choices.front();
            choices.pop_front();
            // The keys come from a timer because the menu is only opening now; the event is
            // handled by the loop that runs while the menu shows.
            m_chooser.StartOnce(50);
        });
    m_menuChoices[owner].push_back(choice);
    return open();
}

// Takes neighbours from the picked place on and wraps round, without taking a row twice: of the
// rows 0, 2 and 5 a pick of 4 with a count of 2 gives 2 and 5. Fewer come back when the list has
// fewer.
std::vector<long> StressRun::UntickedRowsOf(uint32_t pick, size_t count) const
{
    const std::vector<long> rows = Rows(false);
    std::vector<long> picked;
    for (size_t i = 0; i < rows.size() && picked.size() < count; ++i)
        picked.push_back(rows[(pick + i) % rows.size()]);
    return picked;
}

std::string StressRun::DeleteRows(uint32_t pick)
{
    // The operator picks the rows as the list shows them, then deletes one after the other.
    std::vector<wxString> addresses;
    for (long row : UntickedRowsOf(pick, 1 + (pick >> 8) % 2))
        addresses.push_back(m_frame->Sources().At(static_cast<int>(row)).m_address);
    std::string did;
    for (const wxString& address : addresses)
    {
        // Found by address each time, because the DELETE before it has moved the rows below up by
        // one. A row that is gone by now is passed over.
        const int row = m_frame->Sources().Find(address);
        if (row < 0)
            continue;
        // Noted before the command, so that RowDisagreements expects the row to go whenever the
        // removal comes.
        m_deleting.push_back(address);
        m_frame->GetCameraList()->RunMenuCommand(row, MyListCtrl::ID_MENU_DELETE);
        did += (did.empty() ? "DELETE row " : ", row ") + std::to_string(row) + " " + address.ToStdString();
    }
    return did;
}

// Goes through the real context menu, by a right click and keys, where DeleteRows and
// UpdateFromList call the menu's command directly.
std::string StressRun::ListMenu(uint32_t pick)
{
    const std::vector<long> rows = UntickedRowsOf(pick, 1);
    if (rows.empty())
        return "";
    const long row = rows.front();
    MyListCtrl* list = m_frame->GetCameraList();
    const MyCameraSource& source = m_frame->Sources().At(static_cast<int>(row));
    const wxString address = source.m_address;
    // The menu: CLASS and ID for a serial row, then DELETE and F/W UPDATE.
    const bool update = (pick >> 8) % 3 == 0;
    // DELETE is item 3 of a serial row's menu and item 1 of another row's; F/W UPDATE comes right
    // after it, as 4 or 2.
    const int choice = (source.m_type == CAMERA_TYPE_SERIAL ? 3 : 1) + (update ? 1 : 0);
    if (update)
        m_updateFor = "Update " + source.m_name;
    else
        m_deleting.push_back(address);
    // The synthetic click below moves no selection by itself, so the row is selected and focused
    // first, as a real click would have left it.
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ChooseFromMenu(list, choice, [&] {
        wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, list->GetId());
        click.SetEventObject(list);
        click.m_itemIndex = row;
        list->ProcessWindowEvent(click);
        return true;
    });
    return std::string("the list's menu of row ") + std::to_string(row) + " " + address.ToStdString() + ": " +
           (update ? "F/W UPDATE" : "DELETE");
}

// The expected title is noted before the command runs, because the window may open inside it. The
// catcher in Run compares the title and cancels the window.
std::string StressRun::UpdateFromList(uint32_t pick)
{
    const std::vector<long> rows = UntickedRowsOf(pick, 1);
    if (rows.empty())
        return "";
    const long row = rows.front();
    m_updateFor = "Update " + m_frame->Sources().At(static_cast<int>(row)).m_name;
    m_frame->GetCameraList()->RunMenuCommand(row, MyListCtrl::ID_MENU_FW_UPDATE);
    return "F/W UPDATE of row " + std::to_string(row) + " " +
           m_frame->Sources().At(static_cast<int>(row)).m_address.ToStdString();
}

std::vector<std::string> StressRun::RowDisagreements() const
{
    // Every row the step's DELETEs were for is gone, unless it was ticked
    // since (a ticked row refuses them); every other row is still there.
    std::vector<std::string> found;
    // Rows are compared only in a step that asked for a DELETE.
    if (m_deleting.empty())
        return found;
    for (const wxString& address : m_deleting)
    {
        const int row = m_frame->Sources().Find(address);
        if (row >= 0 && !m_frame->GetCameraList()->IsItemChecked(row))
            found.push_back("the row of " + address.ToStdString() + " is still there after its DELETE");
    }
    for (const wxString& address : m_rowsBefore)
        if (std::find(m_deleting.begin(), m_deleting.end(), address) == m_deleting.end() &&
            m_frame->Sources().Find(address) < 0)
            found.push_back("the row of " + address.ToStdString() + " is gone, though no DELETE was for it");
    return found;
}

// Adds the ticked cameras whose identification is under way to the given list. A camera may be in
// the result twice.
std::vector<std::string> StressRun::Identifying(std::vector<std::string> cameras) const
{
    for (long row : Rows(true))
    {
        const wxString& address = m_frame->Sources().At(static_cast<int>(row)).m_address;
        if (Control()->IsIdentifying(address))
            cameras.push_back(LedgerAddress(address));
    }
    return cameras;
}

// Gives the ledger the world's own spelling of an address, so that a drive booked from a row and a
// stop booked from a tile meet under one name. An address the world does not know stays as it is.
std::string StressRun::LedgerAddress(const wxString& address) const
{
    const StressWorld::Camera* camera = m_world.CameraAt(address);
    return camera ? camera->address.ToStdString() : address.ToStdString();
}

// Adds the world's listed cameras that have no row, as a discovery would, so deleted cameras come
// back through this action and the list does not run dry.
std::string StressRun::Discover()
{
    std::string added;
    for (const StressWorld::Camera& camera : m_world.Control())
    {
        if (!camera.listed || m_frame->Sources().Find(camera.address) >= 0)
            continue;
        MyCameraSource source;
        source.m_name = camera.name;
        source.m_address = source.m_url = camera.address;
        // A serial camera needs its line and number as well; a network one is told by its address
        // alone and is added with -1 as its number.
        if (camera.serialId != 0)
        {
            source.m_type = CAMERA_TYPE_SERIAL;
            source.m_cameraId = camera.serialId;
            source.m_comPort = camera.com;
            source.m_baudRate = 9600;
            source.m_portText = wxString::Format("COM%d:pty", camera.com);
        }
        if (m_frame->Sources().Add(source, camera.serialId != 0 ? camera.serialId : -1) > 0)
            added += (added.empty() ? "" : ", ") + camera.address.ToStdString();
    }
    return added.empty() ? "" : "discover " + added;
}

// Kept twice: in the outcome for a run that returns, and in the crash trail's file for one whose
// process dies.
void StressRun::Record(const std::string& line)
{
    m_outcome.trail.push_back(line);
    m_crashTrail.Add(line);
}

// Runs on a thread of its own, as a stuck event loop could not notice itself. Beats come from idle
// passes and from each round of WaitFor, so a long wait that still runs the loop is no hang. After
// the limit with no beat the process is aborted, since a stuck handler cannot be ended in any
// other way from here.
void StressRun::Watchdog()
{
    while (m_watching)
    {
        std::this_thread::sleep_for(milliseconds(200));
        if (NowMs() - m_beatMs.load() < kHangMs)
            continue;
        std::fprintf(stderr, "STRESS HANG: the event loop did not come back for %lld ms; seed %u, rerun with "
                             "VELDRAN_STRESS_SEED=%u\n",
                     static_cast<long long>(kHangMs), m_seed, m_seed);
        std::fflush(stderr);
        // The abort prints the trail.
        std::abort();
    }
}

} // namespace stress
