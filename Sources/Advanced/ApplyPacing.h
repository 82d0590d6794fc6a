#pragma once
// What an apply needs of its surroundings besides the sender: the pause after
// each command and the progress dialog's gauge. The window gives a real sleep
// and its progress dialog; tests give recorders.
class ApplyPacing
{
public:
    // The camera needs this long after each command, taken or refused.
    static constexpr int COMMAND_PAUSE_MS = 150;

    virtual ~ApplyPacing() = default;
    virtual void Pause(int milliseconds) = 0;
    // 0..100; rises through the apply.
    virtual void SetProgress(int percent) = 0;
};
