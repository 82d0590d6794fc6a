#pragma once
// What one exchange with a camera brought back, handed to its caller by
// value: no caller reads a reply out of a transport, whose buffer belongs to
// whatever exchange runs next.
#include <vector>

struct CameraReply
{
    enum class Kind
    {
        NoReply,  // nothing came (or nothing was sent: busy, no transport)
        Answer,   // an inquiry's answer (y0 50 ... FF)
        Done,     // a command's acknowledge and completion (the completion may come later)
        Error,    // the camera refused (y0 6z ee FF)
        LineGone, // the serial line failed: its device is gone
    };

    // The sender's result as SendCommand gives it (> 0 success, 0 nothing
    // usable came, -1 refused, busy or failed, -2 no transport or line gone).
    int result = 0;
    Kind kind = Kind::NoReply;
    // The VISCA message that decided the exchange, without any header.
    std::vector<unsigned char> payload;

    // The camera answered, a refusal too: it is there.
    bool Answered() const { return kind == Kind::Answer || kind == Kind::Done || kind == Kind::Error; }
};
