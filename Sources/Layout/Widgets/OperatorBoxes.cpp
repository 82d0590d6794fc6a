#include "Layout/Widgets/OperatorBoxes.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "Camera/CameraControl.h"

namespace
{
constexpr int kLookAgainMs = 20;

struct Turns
{
    std::vector<const CameraControl*> tables;
    std::deque<std::function<void()>> waiting;
    std::unique_ptr<wxTimer> timer; // only while something waits
    bool running = false;           // a box is open or a command runs
};

Turns& TheTurns()
{
    static Turns turns;
    return turns;
}

void RunWaiting();

void Enqueue(std::function<void()> command)
{
    TheTurns().waiting.push_back(std::move(command));
    RunWaiting();
}

void LookAgain()
{
    Turns& turns = TheTurns();
    if (!turns.timer)
    {
        turns.timer = std::make_unique<wxTimer>();
        turns.timer->Bind(wxEVT_TIMER, [](wxTimerEvent&) { RunWaiting(); });
    }
    if (!turns.timer->IsRunning())
        turns.timer->StartOnce(kLookAgainMs);
}

void RunWaiting()
{
    Turns& turns = TheTurns();
    // The one that runs goes on with the rest once its box has closed.
    if (turns.running)
        return;
    while (!turns.waiting.empty())
    {
        if (OperatorBoxes::ExchangeRuns())
        {
            LookAgain();
            return;
        }
        const std::function<void()> next = std::move(turns.waiting.front());
        turns.waiting.pop_front();
        turns.running = true;
        next();
        turns.running = false;
    }
    if (turns.timer)
        turns.timer->Stop();
}
} // namespace

void OperatorBoxes::Watch(const CameraControl& control)
{
    TheTurns().tables.push_back(&control);
}

void OperatorBoxes::Unwatch(const CameraControl& control)
{
    Turns& turns = TheTurns();
    turns.tables.erase(std::remove(turns.tables.begin(), turns.tables.end(), &control), turns.tables.end());
    if (turns.tables.empty())
    {
        turns.waiting.clear();
        turns.timer.reset();
    }
}

bool OperatorBoxes::ExchangeRuns()
{
    const std::vector<const CameraControl*>& tables = TheTurns().tables;
    return std::any_of(tables.begin(), tables.end(), [](const CameraControl* control) { return control->IsBusy(); });
}

void OperatorBoxes::Show(const wxString& message, const wxString& caption, wxWindow* parent, long style)
{
    const wxWeakRef<wxWindow> owner(parent);
    Enqueue([message, caption, owner, style] { wxMessageBox(message, caption, style, owner.get()); });
}

void OperatorBoxes::WhenNoExchange(wxWindow& owner, std::function<void()> command)
{
    const wxWeakRef<wxWindow> alive(&owner);
    Enqueue([alive, command = std::move(command)] {
        if (alive)
            command();
    });
}

std::size_t OperatorBoxes::Waiting()
{
    return TheTurns().waiting.size();
}
