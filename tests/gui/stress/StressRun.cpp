#include "StressRun.h"

#include <wx/app.h>
#include <wx/bmpbuttn.h>

#include <cstdio>
#include <cstdlib>

#include "Camera/CameraControl.h"
#include "Camera/CameraInfo.h"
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
constexpr milliseconds kIdleAfterExchange{2000 * kSlowdown};
constexpr milliseconds kStateAgrees{5000 * kSlowdown};
constexpr milliseconds kStopsArrive{3000 * kSlowdown};
constexpr milliseconds kCloseEnds{10000 * kSlowdown};
// A camera ticked for a copy answers its identification within this.
constexpr milliseconds kIdentified{1500 * kSlowdown};
// No pass of the event loop for this long: a handler hangs for good.
constexpr int64_t kHangMs = 60000 * kSlowdown;

const char* const kFaults[] = {
    "fault silence count=1", "fault delay=300 count=2", "fault syntax-error count=1",
    "fault duplicate=40 count=2", "fault wrong-seq count=1", "fault completion-first count=1",
    // Past the reply wait: the reply comes while a later exchange waits.
    "fault delay=1600 count=1",
};

int64_t NowMs()
{
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <typename T> const T& PickOf(const std::vector<T>& items, uint32_t pick)
{
    return items[pick % items.size()];
}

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

void SendKey(wxWindow* window, wxEventType type, int code, bool control)
{
    wxKeyEvent event(type);
    event.m_keyCode = code;
    event.SetControlDown(control);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

} // namespace

struct StressRun::Action
{
    const char* name;
    int weight;
    std::function<std::string(StressRun&, uint32_t)> run;
};

const std::vector<StressRun::Action>& StressRun::Actions()
{
    // The list's check box of a row that has the other state.
    const auto CheckRow = [](bool tick) {
        return [tick](StressRun& r, uint32_t pick) -> std::string {
            const std::vector<long> rows = r.Rows(!tick);
            if (rows.empty())
                return "";
            const long row = PickOf(rows, pick);
            r.m_frame->GetCameraList()->CheckItem(row, tick);
            return std::string(tick ? "tick" : "untick") + " row " + std::to_string(row) + " " +
                   r.m_frame->Sources().At(row).m_address.ToStdString();
        };
    };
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
        {"delete", 2,
         [](StressRun& r, uint32_t pick) -> std::string {
             const std::vector<long> rows = r.Rows(false);
             if (rows.empty())
                 return "";
             const long row = PickOf(rows, pick);
             // As the camera list's menu asks for it, queued.
             QueueCommandEvent(r.m_frame, MYEVT_CAMERA_DELETE, "0", static_cast<int>(row), 0,
                               r.m_frame->GetCameraList());
             return "delete row " + std::to_string(row) + " " + r.m_frame->Sources().At(row).m_address.ToStdString();
         }},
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
             keypad.Logic().OnPresetMode();
             return r.Press(keypad.Key(digit)) ? "keypad PRESET " + std::to_string(digit) : "";
         }},
        {"advanced", 2,
         [](StressRun& r, uint32_t) -> std::string {
             MyToolbar* bar = r.m_frame->GetToolbar();
             if (r.Press(bar->m_pEnterAdvancedButton))
                 return "enter advanced mode";
             return r.Press(bar->m_pExitAdvancedButton) ? "leave advanced mode" : "";
         }},
        {"class/id", 2, [](StressRun& r, uint32_t pick) { return r.ClassId(pick); }},
        {"inquire", 2, [](StressRun& r, uint32_t pick) { return r.Inquire(pick); }},
        {"read", 1, [](StressRun& r, uint32_t pick) { return r.ReadColumn(pick); }},
        {"copy to", 2, [](StressRun& r, uint32_t pick) { return r.CopyTo(pick); }},
        {"kill", 2,
         [](StressRun& r, uint32_t pick) -> std::string {
             const size_t sim = pick % r.m_world.SimCount();
             return r.m_world.Kill(sim) ? "kill the simulator " + r.m_world.SimName(sim) : "";
         }},
        {"remake", 3,
         [](StressRun& r, uint32_t pick) -> std::string {
             for (size_t i = 0; i < r.m_world.SimCount(); ++i)
             {
                 const size_t sim = (pick + i) % r.m_world.SimCount();
                 std::string error;
                 if (r.m_world.Live(sim))
                     continue;
                 if (!r.m_world.Remake(sim, &error))
                 {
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
             const char* fault = kFaults[(pick >> 8) % std::size(kFaults)];
             if (!r.m_world.Live(sim))
                 return "";
             r.m_world.Control(sim, fault);
             return r.m_world.SimName(sim) + ": " + fault;
         }},
    };
    return actions;
}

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

StressRun::StressRun(unsigned seed)
    : m_seed(seed), m_rng(seed),
      m_crashTrail("stress seed " + std::to_string(seed) + " (rerun alone with VELDRAN_STRESS_SEED=" +
                   std::to_string(seed) + ")")
{
    m_hook.SetOwner(&m_sink);
    m_sink.Bind(wxEVT_TIMER, &StressRun::OnHook, this);
    m_beatMs = NowMs();
    m_watchdog = std::thread([this] { Watchdog(); });
}

StressRun::~StressRun()
{
    m_hook.Stop();
    m_watching = false;
    m_watchdog.join();
    if (!m_frameGone && m_frame)
    {
        m_frame->Destroy();
        gui::PumpUntil([this] { return m_frameGone; }, kCloseEnds);
    }
}

StressRun::Outcome StressRun::Run(int steps, milliseconds hangGuard)
{
    gui::ModalCatcher boxes;
    Record("seed " + std::to_string(m_seed));
    std::string error;
    if (!m_world.Start(&error) || !SetUpFrame(&error))
    {
        Violation("setting up: " + error);
        return m_outcome;
    }
    Discover();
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
        if (CheckAfterStep())
            CheckClose();
    }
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
    m_frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == m_frame)
            m_frameGone = true;
        event.Skip();
    });
    m_frame->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        ++m_idleCount;
        m_beatMs = NowMs();
        event.Skip();
    });
    m_frame->Show();
    if (!WaitFor([this] { return Control() != nullptr; }, seconds(10)))
    {
        *error = "the frame made no camera table";
        return false;
    }
    return m_world.SetReplyPort(Control()->ListeningPort(), error);
}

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
    const bool inWait = m_rng() % 3 != 0;
    const uint32_t carrierPick = m_rng();
    // Short: most replies come within milliseconds.
    const int delayMs = static_cast<int>(1 + m_rng() % 12);

    const std::string head = "step " + std::to_string(step) + ": " + action->name;
    if (!inWait)
    {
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
    m_hook.StartOnce(delayMs);
    const std::string carried = Carry(carrierPick);
    WaitFor([this] { return m_hookFired; }, seconds(3));
    m_hook.Stop();
    Record("  carrier: " + (carried.empty() ? std::string("none") : carried));
    Record("  -> " + (m_hookDid.empty() ? std::string("nothing to act on") : m_hookDid));
}

std::string StressRun::Act(const Action& action, uint32_t pick)
{
    if (m_frameGone)
        return "";
    return action.run(*this, pick);
}

std::string StressRun::Carry(uint32_t pick)
{
    if (m_frameGone || Control() == nullptr)
        return "";
    for (uint32_t i = 0; i < 4; ++i)
    {
        std::string carried;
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
            carried = Act(Named("page"), pick >> 4); // with the page's read
            break;
        }
        if (!carried.empty())
            return carried;
    }
    return "";
}

void StressRun::OnHook(wxTimerEvent&)
{
    if (m_hookFired || m_hookAction == nullptr)
        return;
    m_hookFired = true;
    const bool inside = !m_frameGone && Control() && Control()->IsBusy();
    m_hookDid = Act(*m_hookAction, m_hookPick);
    if (m_hookDid.empty())
        m_hookDid = "nothing to act on";
    if (inside)
    {
        ++m_outcome.insideWaits;
        m_hookDid += " [inside an exchange]";
    }
}

bool StressRun::CheckAfterStep()
{
    if (!m_outcome.violations.empty() || m_frameGone)
        return m_outcome.violations.empty();
    if (!WaitFor([this] { return Settled(); }, kExchangesEnd))
        Violation("the exchanges did not end within " + std::to_string(kExchangesEnd.count()) + " ms");
    const int idleMark = m_idleCount;
    if (!WaitFor([&] { return m_idleCount > idleMark; }, kIdleAfterExchange))
        Violation("no idle handler ran within " + std::to_string(kIdleAfterExchange.count()) +
                  " ms of the last exchange's end");
    if (!WaitFor([this] { return StateDisagreements().empty(); }, kStateAgrees, milliseconds(20)))
        for (const std::string& line : StateDisagreements())
            Violation(line);
    if (m_held.empty() &&
        !WaitFor([this] { return m_ledger.UnstoppedDrives(m_world).empty(); }, kStopsArrive, milliseconds(50)))
        for (const std::string& line : m_ledger.UnstoppedDrives(m_world))
            Violation(line);
    for (const std::string& line : m_ledger.MisdirectedCommands(m_world))
        Violation(line);
    for (const std::string& line : m_ledger.StrayOperationTraffic(m_world))
        Violation(line);
    for (const std::string& line : m_replies.MistakenReplies(m_world))
        Violation(line);
    return m_outcome.violations.empty();
}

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

void StressRun::Violation(const std::string& what)
{
    m_outcome.violations.push_back(what);
    Record("VIOLATION: " + what);
}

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
        gui::PumpUntil([] { return false; }, std::max(poll, milliseconds(5)));
    }
}

bool StressRun::Settled() const
{
    const CameraControl* table = Control();
    return m_frameGone || table == nullptr || (table->IsIdle() && !m_frame->IsBusy());
}

std::vector<std::string> StressRun::StateDisagreements() const
{
    std::vector<std::string> found;
    if (m_frameGone)
        return found;
    CameraControl* table = Control();
    MyListCtrl* list = m_frame->GetCameraList();
    int ticked = 0;
    bool serialTicked = false;
    for (long row = 0; row < list->GetItemCount(); ++row)
    {
        const MyCameraSource& source = m_frame->Sources().At(static_cast<int>(row));
        const bool on = list->IsItemChecked(row);
        const bool tile = TileOf(source.m_address) != nullptr;
        const bool slot = table->FindCamera(source.m_address) != nullptr;
        const std::string name = "row " + std::to_string(row) + " (" + source.m_address.ToStdString() + ")";
        ticked += on;
        serialTicked = serialTicked || (on && source.m_type == CAMERA_TYPE_SERIAL);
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
    if (table->CameraCount() != ticked)
        found.push_back("the camera table holds " + std::to_string(table->CameraCount()) + " cameras for " +
                        std::to_string(ticked) + " ticked rows");
    const size_t line = m_world.SimCount() - 1;
    if (!serialTicked && m_world.Live(line) && SerialPort::Open(StressWorld::kCom) == nullptr)
        found.push_back("the serial line is held open though no ticked row uses it");
    return found;
}

CameraControl* StressRun::Control() const
{
    return m_frameGone ? nullptr : m_frame->GetSimpleWindow()->Control();
}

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

MyCameraSource* StressRun::PickTiledSource(uint32_t pick) const
{
    const std::vector<long> rows = RowsWithTiles();
    return rows.empty() ? nullptr : &m_frame->Sources().At(static_cast<int>(PickOf(rows, pick)));
}

bool StressRun::Press(wxWindow* button)
{
    if (!button->IsEnabled() || !button->IsShownOnScreen())
        return false;
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
    return true;
}

std::string StressRun::Drive(uint32_t pick, bool key)
{
    const MyCameraSource* source = PickTiledSource(pick);
    if (!source)
        return "";
    const wxString address = source->m_address;
    MyImagePanel* tile = TileOf(address);
    const Motion motion = (pick >> 8) % 2 == 0 ? Motion::PanTilt : Motion::Zoom;
    const std::string what = std::string(TrafficLedger::Name(motion)) + " " + address.ToStdString();
    for (const Held& held : m_held)
        if (key ? held.tile == tile : (held.tile == nullptr && held.address == address && held.motion == motion))
            return "";
    m_ledger.Issued(LedgerAddress(address), motion, false);
    m_held.push_back({address, motion, key ? tile : nullptr});
    if (key)
    {
        SendKey(tile, wxEVT_CHAR_HOOK, motion == Motion::PanTilt ? WXK_LEFT : WXK_UP, motion == Motion::Zoom);
        return "press the " + what + " key";
    }
    const int result = motion == Motion::PanTilt ? Control()->SendDrive(address, VISCA_PT_LEFT, 0, 9, 9)
                                                 : Control()->SendDrive(address, VISCA_ZOOM_TELE, 3);
    return "hold the " + what + " knob: " + std::to_string(result);
}

std::string StressRun::Release(uint32_t pick)
{
    if (m_held.empty())
        return "";
    const size_t index = pick % m_held.size();
    const Held held = m_held[index];
    m_held.erase(m_held.begin() + static_cast<long>(index));
    if (held.tile)
    {
        // The stop goes where the tile's camera is now.
        if (held.tile->HasSource())
        {
            m_ledger.Issued(LedgerAddress(held.tile->m_source.m_address), Motion::PanTilt, true);
            m_ledger.Issued(LedgerAddress(held.tile->m_source.m_address), Motion::Zoom, true);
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

void StressRun::ReleaseAll()
{
    while (!m_held.empty() && !m_frameGone)
        Record("  " + Release(0));
}

std::string StressRun::Tap(uint32_t pick)
{
    const MyCameraSource* source = PickTiledSource(pick);
    if (!source)
        return "";
    const wxString address = source->m_address;
    for (const Held& held : m_held)
        if (held.address == address && held.motion == Motion::PanTilt)
            return "";
    m_ledger.Issued(LedgerAddress(address), Motion::PanTilt, false);
    m_ledger.Issued(LedgerAddress(address), Motion::PanTilt, true);
    const int drive = Control()->SendDrive(address, VISCA_PT_RIGHT, 0, 5, 5);
    const int stop = Control() ? Control()->SendStop(address, VISCA_PT_STOP, 0, 1, 1) : -3;
    return "tap pan-tilt " + address.ToStdString() + ": " + std::to_string(drive) + ", " + std::to_string(stop);
}

std::string StressRun::Inquire(uint32_t pick)
{
    std::vector<long> rows;
    for (long row : Rows(true))
        if (Control()->FindCamera(m_frame->Sources().At(static_cast<int>(row)).m_address))
            rows.push_back(row);
    if (rows.empty())
        return "";
    const wxString address = m_frame->Sources().At(static_cast<int>(PickOf(rows, pick))).m_address;
    MyVISCA* transport = Control()->FindCamera(address)->m_transport;
    const int64_t sentUs = veldran::test::CamsimNowUs();
    const CameraReply reply = Control()->Request(transport, VISCA_INQ_ZOOM_POSITION, address, ViscaParams{});
    const int result = reply.result;
    const StressWorld::Camera* camera = m_world.CameraAt(address);
    if (result > 0 && camera && camera->serialId != 0)
    {
        const std::string problem = ReplyCheck::SerialReplyProblem(m_world, *camera, sentUs, reply.payload);
        if (!problem.empty())
            Violation(problem);
    }
    return "inquire the zoom position of " + address.ToStdString() + ": " + std::to_string(result);
}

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
    const wxString was = m_frame->Sources().At(static_cast<int>(row)).m_address;
    m_frame->GetCameraList()->RunMenuCommand(row, item);
    return std::string(IsIdItem(item) ? "ID " : "CLASS ") + ClassIdItemLabel(item).ToStdString() + " of row " +
           std::to_string(row) + " " + was.ToStdString();
}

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

std::string StressRun::ReadColumn(uint32_t pick)
{
    const std::vector<MyAdvancedPanel*> columns = IdentifiedColumns();
    if (columns.empty())
        return "";
    MyAdvancedPanel* column = PickOf(columns, pick);
    const wxString address = column->Holder()->LiveRecord()->m_address;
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
    for (int i = 0; i < MyAdvancedWindow::kColumnCount; ++i)
        if (i != source->Column())
            others.push_back(i);
    // An item of a column with a camera, or ALL.
    std::vector<int> items;
    for (size_t i = 0; i < others.size(); ++i)
        if (window->Column(others[i])->Holder()->LiveRecord())
            items.push_back(static_cast<int>(i + 1));
    items.push_back(static_cast<int>(others.size() + 1));
    const int choice = PickOf(items, pick >> 8);
    std::vector<std::string> targets;
    for (size_t i = 0; i < others.size(); ++i)
        if (choice == static_cast<int>(others.size() + 1) || choice == static_cast<int>(i + 1))
            if (const CameraInfo* live = window->Column(others[i])->Holder()->LiveRecord())
                targets.push_back(LedgerAddress(live->m_address));
    const std::string from = LedgerAddress(source->Holder()->LiveRecord()->m_address);
    if (!m_choosesBound)
    {
        // Bound once for the window's life, as the operator's keys pick the item.
        m_choosesBound = true;
        m_chooser.SetOwner(&m_sink);
        m_sink.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            wxUIActionSimulator keys;
            for (int i = 0; i < m_menuChoice; ++i)
                keys.Char(WXK_DOWN);
            keys.Char(WXK_RETURN);
        }, m_chooser.GetId());
        for (int i = 0; i < MyAdvancedWindow::kColumnCount; ++i)
            window->Column(i)->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
                event.Skip();
                if (m_menuChoice > 0)
                    m_chooser.StartOnce(50);
            });
    }
    // The camera selected may be any, not only one of the copy's.
    const std::vector<long> tiles = RowsWithTiles();
    if (!tiles.empty())
    {
        MyCameraSource& selected = m_frame->Sources().At(static_cast<int>(PickOf(tiles, pick >> 24)));
        m_frame->CameraSelected(&selected);
        did += "select " + selected.m_address.ToStdString() + ", ";
    }
    std::vector<std::string> read = targets;
    read.push_back(from);
    read = Identifying(read);
    const int64_t fromUs = veldran::test::CamsimNowUs();
    m_menuChoice = choice;
    const bool pressed = Press(source->Button("COPY TO"));
    m_menuChoice = 0;
    m_chooser.Stop();
    if (!pressed)
        return "";
    std::string what = did + "COPY TO item " + std::to_string(choice) + " of column " +
                       std::to_string(source->Column() + 1) + " " + from + " (for";
    for (const std::string& target : targets)
        what += " " + target;
    what += ")";
    m_ledger.Operation(what, targets, read, fromUs, veldran::test::CamsimNowUs());
    return what;
}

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

std::string StressRun::LedgerAddress(const wxString& address) const
{
    const StressWorld::Camera* camera = m_world.CameraAt(address);
    return camera ? camera->address.ToStdString() : address.ToStdString();
}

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
        if (camera.serialId != 0)
        {
            source.m_type = CAMERA_TYPE_SERIAL;
            source.m_cameraId = camera.serialId;
            source.m_comPort = StressWorld::kCom;
            source.m_baudRate = 9600;
            source.m_portText = wxString::Format("COM%d:pty", StressWorld::kCom);
        }
        if (m_frame->Sources().Add(source, camera.serialId != 0 ? camera.serialId : -1) > 0)
            added += (added.empty() ? "" : ", ") + camera.address.ToStdString();
    }
    return added.empty() ? "" : "discover " + added;
}

void StressRun::Record(const std::string& line)
{
    m_outcome.trail.push_back(line);
    m_crashTrail.Add(line);
}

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
