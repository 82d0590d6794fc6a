#pragma once
// The identification of ticked cameras, from the event loop in the background:
// up to 11 version inquiries a camera, 50 ms apart after an unanswered one,
// one camera at a time in the order of the ticks (IdentificationQueue), then
// what the host does with an identified camera. A network camera's inquiry
// waits for its reply outside the guard, so a camera that does not answer
// holds back no other camera's commands; a serial one is an exchange of its
// own. A serial camera whose line is gone at its inquiry waits for the line,
// and is asked as soon as the line works again. No window code.
#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "Camera/CameraReply.h"
#include "Camera/IdentificationQueue.h"

class CameraInfo;
class MyVISCA;
class NetworkExchange;
class SerialPort;

class CameraIdentifier : public wxEvtHandler
{
public:
    // What the identification needs of the camera control and its sender.
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual CameraInfo* Find(const wxString& address) = 0;
        // A send is under way: nothing starts inside its wait.
        virtual bool IsBusy() const = 0;
        // The camera's release waits for the end of the send under way.
        virtual bool IsReleasing(const wxString& address) const = 0;
        // The serial version inquiry, as an exchange of its own.
        virtual CameraReply InquireVersionOverSerial(CameraInfo& slot) = 0;
        // The camera answered: its first settings block and the panel.
        virtual void Identified(CameraInfo& slot) = 0;
    };

    CameraIdentifier(Host& host, NetworkExchange& network);
    CameraIdentifier(const CameraIdentifier&) = delete;
    CameraIdentifier& operator=(const CameraIdentifier&) = delete;

    // Queues the camera behind those ticked before it.
    void Add(const wxString& address);
    bool IsIdentifying(const wxString& address) const { return m_queue.Has(address); }
    bool IsIdentifying() const { return !m_queue.Empty(); }
    // Forgets the camera (released), also its inquiry under way.
    void Drop(const wxString& address);
    void Clear();
    // A send found the line working: the cameras that waited for it are asked.
    void LineWorks(const SerialPort* line);
    // Some camera waits for its line to come back.
    bool WaitsForLine() const { return m_queue.WaitsForLine(); }
    // Looks whether the lines that cameras wait for are back.
    void LookForLines();

private:
    void Schedule(long delayMs);
    void OnTimer(wxTimerEvent& event);
    void StartVersionInquiry();
    // payload: the VISCA message of the reply, null when there is none.
    void InquiryEnded(int result, const std::vector<unsigned char>* payload);
    void Resume(const std::function<bool(const SerialPort*)>& lineBack);

    Host& m_host;
    NetworkExchange& m_network;
    IdentificationQueue m_queue;
    wxTimer m_timer;
};
