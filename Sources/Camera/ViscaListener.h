#pragma once
// The UDP socket on which network cameras answer, and what it says outside
// exchanges. An exchange reads its reply from here itself, with the socket's
// notifications off; a datagram that arrives between exchanges reaches the
// owner's late-datagram handler. GUI thread only; no window code.
#include <functional>
#include <memory>

#include <wx/event.h>
#include <wx/socket.h>

constexpr int ID_VISCA_SOCKET = 6017;

class ViscaListener : public wxEvtHandler
{
public:
    // 0 listens on any free port. A port another program holds is said
    // at once; the listener then has no socket until Listen binds one.
    explicit ViscaListener(unsigned short port);
    ~ViscaListener() override;
    ViscaListener(const ViscaListener&) = delete;
    ViscaListener& operator=(const ViscaListener&) = delete;

    // Keeps late-datagram events away from the reply of an exchange while it lives.
    class Quiet
    {
    public:
        explicit Quiet(ViscaListener& listener);
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        ViscaListener& m_listener;
    };

    bool IsOk() const { return m_pSocket->IsOk(); }
    // Without a socket, binds the port again, saying so when it could (the
    // other program has gone); true when it listens.
    bool Listen();
    // The port it was asked to listen on.
    unsigned short RequestedPort() const { return m_requestedPort; }
    // What the operator is told when another program holds the port, and
    // what a camera that cannot answer for that reason is said to be.
    static wxString InUseNotice(unsigned short port);
    static wxString CannotAnswerNotice(const wxString& camera, unsigned short port);
    // The port the socket is bound to, 0 when binding failed.
    unsigned short Port() const { return m_port; }
    void Notify(bool on);

    // Waits up to timeoutMs for a datagram and reads it into buffer; the
    // count read, 0 for a read that returned nothing, -1 when none came.
    int Receive(wxIPV4address& from, unsigned char* buffer, int size, long timeoutMs);
    // Reads one queued datagram without waiting; its length, 0 if none.
    int ReadQueued(wxIPV4address& from, unsigned char* buffer, int size);

    // Called for each socket event; the handler reads.
    void OnLateDatagram(std::function<void()> handler) { m_lateHandler = std::move(handler); }
    // The last read failed with a socket error.
    bool Failed() const { return m_pSocket->Error(); }
    void RestoreTimeout();

private:
    // A socket bound to the requested port; not OK when it is taken.
    std::unique_ptr<wxDatagramSocket> Bound();
    // Reads the bound port and sets the socket up for reads and events.
    void Take(std::unique_ptr<wxDatagramSocket> socket);
    void OnSocketEvent(wxSocketEvent& event);

    std::unique_ptr<wxDatagramSocket> m_pSocket;
    unsigned short m_requestedPort;
    unsigned short m_port = 0;
    bool m_notifying = true;
    std::function<void()> m_lateHandler;
};
