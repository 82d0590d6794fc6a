#pragma once
// The operator's message boxes (OK only: "Notice", "Message", "Error") and
// the commands that open a box, a menu or a dialog. A camera's reply wait
// lets handlers run; a modal window opened in one would hold that exchange,
// and the one-command-in-flight guard, for as long as it stays open. So each
// waits in the idle queue and opens from the event loop once no exchange
// runs, one at a time, in the order asked.
#include <functional>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/window.h>

class wxMenu;

class OperatorBoxes
{
public:
    // The box once its turn has come; none when its parent has gone by then.
    static void Show(const wxString& message, const wxString& caption, wxWindow* parent, long style = wxOK);
    // The same for a command that opens a box, a menu or a dialog: it runs
    // whole once its turn comes (so it must look again at what it acts on),
    // and not at all when owner has gone by then.
    static void WhenNoExchange(wxWindow& owner, std::function<void()> command);
    // A menu of owner's, opened by a command whose turn has come; what is
    // asked while it is open waits for it to close.
    static void PopUp(wxWindow& owner, wxMenu& menu);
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
};
