#pragma once
// The ticked cameras that wait for their identification, in the order of the
// ticks. One version inquiry is under way at a time, the front camera's; a
// camera whose inquiry went unanswered gives its turn to the cameras behind
// it, so a silent camera never holds back the identification of the others.
// No window code.
#include <functional>
#include <vector>

#include <wx/string.h>

class IdentificationQueue
{
public:
    // Version inquiries a camera gets before it counts as not answering.
    static constexpr int kAttempts = 11;

    // Queues the camera behind those already waiting.
    void Add(const wxString& address);
    bool Empty() const { return m_waiting.empty(); }
    bool Has(const wxString& address) const;
    // The camera whose turn it is; only while not Empty().
    const wxString& Front() const { return m_waiting.front().address; }
    // Counts an inquiry to the front camera; the count so far.
    int CountAttempt();
    // The front camera's inquiry went unanswered: true when it has attempts
    // left (it waits behind the others), false when it is out of them (it
    // leaves the queue).
    bool Unanswered();
    // The front camera is done (identified or given up).
    void PopFront();
    // The front camera could not be asked: its line is gone. It leaves the
    // queue (Has and Empty no longer count it) until Resume brings it back.
    void WaitForLine();
    // Queues again, with their attempts anew, the cameras waiting for a line
    // for which lineBack holds; true when there was any.
    bool Resume(const std::function<bool(const wxString& address)>& lineBack);
    bool WaitsForLine() const { return !m_waitingForLine.empty(); }
    // Forgets the camera (released), also one waiting for its line; true
    // when it was there.
    bool Drop(const wxString& address);
    void Clear();

private:
    struct Waiting
    {
        wxString address;
        int attempts = 0;
    };
    std::vector<Waiting> m_waiting;
    std::vector<wxString> m_waitingForLine;
};
