#pragma once
// Helpers for tests that run in a real wx application under Xvfb.
#include <wx/modalhook.h>
#include <wx/string.h>

#include <chrono>
#include <functional>
#include <vector>

class wxImage;
class wxWindow;

namespace gui {

using namespace std::chrono_literals;

// Runs the event loop (queued events, timers, idle) until done() holds or the
// timeout passes; returns done(). The default is long because only a failing
// wait ever takes it, and a loaded sanitized run can take seconds to answer.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 15s);
// Handles whatever is queued right now, without waiting for anything new.
void PumpPending();

// The window of that name below parent (or among all top-level windows).
wxWindow* FindWindow(const wxString& name, wxWindow* parent = nullptr);

// Answers every modal dialog instead of showing it and records what it said.
class ModalCatcher : public wxModalDialogHook
{
public:
    struct Shown
    {
        wxString title;
        wxString message; // empty for dialogs that are not message boxes
    };

    explicit ModalCatcher(int answer = wxID_OK);
    ~ModalCatcher() override;

    // Called with each dialog before it would be shown; its result is the answer.
    std::function<int(wxDialog*)> onDialog;

    const std::vector<Shown>& Seen() const { return m_seen; }
    void SetAnswer(int answer) { m_answer = answer; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    int m_answer;
    std::vector<Shown> m_seen;
};

// Saves what the window shows on screen as <screenshots>/<name>.png; returns the path
// or an empty string on failure.
wxString SaveScreenshot(wxWindow* window, const wxString& name);
// Saves the image as <screenshots>/<name>.png; returns the path or an empty
// string on failure.
wxString SaveImage(const wxImage& image, const wxString& name);

// What the window shows on screen as it stands (no redraw asked for first):
// its pixels read back from the X server.
wxImage ScreenPixels(wxWindow* window);
// The two alike but for the right-hand strip where GTK fades a text view's
// overlay scroll bar in and out.
bool SameLeavingScrollBar(const wxImage& a, const wxImage& b);
// Draws the whole window anew and waits until it is drawn.
void RedrawWindow(wxWindow* window);

} // namespace gui
