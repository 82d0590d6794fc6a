#pragma once
// A window whose children get the event loop's idle processing only while it
// is shown. Each wake of the loop walks the whole window tree, and live video
// wakes it hundreds of times a second; a hidden settings page or the hidden
// advanced-mode window has nothing to do there until it is shown again, when
// the walk reaches it once more.
#include <wx/event.h>

template <class Window>
class IdleWhileShown : public Window
{
public:
    using Window::Window;

    bool SendIdleEvents(wxIdleEvent& event) override { return Window::IsShown() && Window::SendIdleEvents(event); }
};
