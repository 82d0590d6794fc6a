#pragma once
// A window whose keys, knobs or sliders drive a camera while the operator
// holds them. Such a window must not close, hide or lose its camera with a
// control still held, since the control's own release then never comes:
// whoever does one of these releases what the window holds first, each held
// control ending in its stop (sent, or kept by the sender while another
// exchange is in flight).
class wxWindow;

class ControlHolder
{
public:
    // Lets go of every held control, as its own release would; nothing when
    // none is held.
    virtual void ReleaseHeld() = 0;

    // Releases what window and every window inside it hold.
    static void ReleaseAllIn(wxWindow& window);

protected:
    ~ControlHolder() = default;
};
