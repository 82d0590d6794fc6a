#pragma once
// The operator's message boxes (OK only: "Notice", "Message", "Error") and
// the commands that ask the operator before they act. A camera's reply wait
// lets handlers run; a modal box opened in one would hold that exchange, and
// the one-command-in-flight guard, for as long as it stays open. So while a
// watched camera control has an exchange in flight, a box waits and opens from
// the event loop once none has. Boxes and commands run one at a time, in the
// order asked.
#include <functional>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/window.h>

class CameraControl;

class OperatorBoxes
{
public:
    // The tables whose exchanges the boxes wait for, from Watch to Unwatch.
    // With the last one gone, whatever still waits is dropped.
    static void Watch(const CameraControl& control);
    static void Unwatch(const CameraControl& control);
    static bool ExchangeRuns();

    // The box at once, or once no exchange runs and the boxes asked before
    // it have closed; a parent gone by then leaves the box without one.
    static void Show(const wxString& message, const wxString& caption, wxWindow* parent, long style = wxOK);
    // The same for a command whose box or dialog it needs the answer of: it
    // runs whole once its turn comes (so it must look again at what it acts
    // on), and not at all when owner has gone by then.
    static void WhenNoExchange(wxWindow& owner, std::function<void()> command);
    // A button whose handler (of owner, a window) opens a box or a dialog it
    // needs the answer of: each click's command waits its turn so.
    template <class Owner>
    static void BindAsking(wxWindow& button, Owner& owner, void (Owner::*handler)(wxCommandEvent&))
    {
        button.Bind(wxEVT_BUTTON, [&owner, handler](wxCommandEvent&) {
            WhenNoExchange(owner, [&owner, handler] {
                wxCommandEvent click(wxEVT_BUTTON);
                (owner.*handler)(click);
            });
        });
    }

    // Boxes and commands still waiting for their turn.
    static std::size_t Waiting();
};
