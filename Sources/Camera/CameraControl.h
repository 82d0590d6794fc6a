#pragma once
// The camera-control core that the properties panel holds: the command
// sender over the camera table, with the listening socket on which network
// cameras answer. Each rule of talking to cameras has a home of its own:
// - ExchangeGuard: at most one command in flight; IdleQueue: what waits for
//   the end of every exchange;
// - NetworkExchange and ViscaListener: a reply counts only for the request it
//   answers;
// - HeldControls: every held control ends in a stop at its camera;
// - CameraTable: the slots and the current camera as one value;
// - CameraIdentifier: the identification of ticked cameras.
// The reply waits run the event loop, so other handlers run inside an
// exchange. A release therefore never runs inside one, nor runs one itself:
// it waits until no send is under way and no kept stop waits to go out.
// Everything runs on the GUI thread; no window code.
#include <memory>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "Camera/CameraIdentifier.h"
#include "Camera/CameraSender.h"
#include "Camera/CameraTable.h"
#include "Camera/ExchangeGuard.h"
#include "Camera/HeldControls.h"
#include "Camera/MyVISCAoverIP.h"
#include "Camera/NetworkExchange.h"
#include "Camera/ViscaListener.h"

class CameraPanelView;
class MyCameraSource;

class CameraControl : public wxEvtHandler,
                      public CameraSender,
                      private HeldControls::Sender,
                      private CameraIdentifier::Host
{
public:
    static constexpr int MAX_CAMERAS = CameraTable::kMaxCameras;

    // The program listens on and sends to VISCA_UDP_PORT; tests pass other
    // ports (0 listens on any free one) so they can run side by side.
    explicit CameraControl(unsigned short listenPort = VISCA_UDP_PORT,
                           unsigned short cameraPort = VISCA_UDP_PORT, IdleQueue& queue = IdleQueue::Program());
    // Deletes every slot's transport: only while no exchange runs, since a
    // send under way still uses one.
    ~CameraControl() override;
    CameraControl(const CameraControl&) = delete;
    CameraControl& operator=(const CameraControl&) = delete;

    // CameraSender. Every datagram is logged ("[0] TX: ", "[1] RX: ", "[2] RX: ").
    CameraReply Request(MyVISCA* transport, int id, const wxString& address, const ViscaParams& params) override;
    using CameraSender::Send;
    bool LastSendTurnedAway() const override { return m_lastSendTurnedAway; }
    bool LastSendAnswered() const override { return m_lastSendAnswered; }
    // An exchange runs (the idle queue's test): a send, or an operation.
    bool IsBusy() const override { return m_guard.Queue().ExchangeRuns(); }
    IdleQueue& Queue() const { return m_guard.Queue(); }
    // A send waits for its reply now; between an operation's sends (its
    // pacing, its progress) an exchange runs and no send does.
    bool SendUnderWay() const { return m_guard.SendUnderWay(); }
    // SendDrive: the sender's result; -1 when dropped behind a kept stop; -2
    // for an address that is not in the table. SendStop: the sender's result
    // when it went out now; 0 while it is kept; -2 for an address that is not
    // in the table.
    int SendDrive(const wxString& address, int id, int p1 = 0, int p9 = 0, int p10 = 0) override;
    int SendStop(const wxString& address, int id, int p1 = 0, int p9 = 0, int p10 = 0) override;
    bool HasPendingStop(const wxString& address) const override { return m_held.HasStop(address); }
    // A release asked now would run at once: no send is under way, no kept
    // stop waits to go out and no release waits.
    bool ReleasesAtOnce() const;

    // The colour log's line for an operator's command turned away.
    static wxString TurnedAwayNotice(const wxString& address);

    // The panel's window for the info line, controls, BASIC page and busy cursor.
    void SetPanel(CameraPanelView* view) { m_pView = view; }

    // Registers a ticked camera: a slot and a transport for its address, and
    // its identification queued behind those of the cameras ticked before it;
    // returns at once. False when the table is full, the address is empty or
    // the camera's release still waits; true, with nothing changed, when the
    // address is already there. The current camera does not change.
    bool AddCamera(MyCameraSource& source);
    bool IsIdentifying(const wxString& address) const { return m_identifier.IsIdentifying(address); }
    bool IsIdentifying() const { return m_identifier.IsIdentifying(); }

    // Makes the camera with the address current, shows its model and ROM
    // version and hands it to the page the panel shows. False for an unknown
    // address (nothing changes) and for a camera that has not answered
    // (controls disabled).
    bool SelectCamera(const wxString& address);
    void EnableControls(bool on);

    // Frees the camera's slot and deletes its transport (an untick), drops its
    // identification and gives up its kept stops, after the stops of drives
    // that no stop ended have gone out; the current camera is
    // forgotten when it was this one. Unless ReleasesAtOnce(), this waits.
    void ReleaseCamera(const wxString& address);
    // Frees every slot (a rescan, the window closing); waits like ReleaseCamera.
    void ReleaseAllCameras();
    // Keeps the stops of the camera's drives that no stop has ended (a key
    // still held on a tile that is to close), to go out once no send is under
    // way; true when there were any: whoever closes the camera's tile or line
    // waits until ReleasesAtOnce(). StopAllDrives does so for every camera.
    bool StopDrives(const wxString& address);
    bool StopAllDrives();

    // The slot of the camera with that address; null when none has it.
    CameraInfo* FindCamera(const wxString& address) { return m_table.Find(address); }
    CameraInfo& Slot(int index) { return m_table.Slot(index); }
    int CameraCount() const { return m_table.Count(); }
    // The camera the operator selected: record, transport and address.
    const OperationCamera& Current() const { return m_table.Current(); }
    // A command is in flight (the guard's view; exempt serial sends aside).
    bool CommandInFlight() const { return m_guard.InFlight(); }

    // Switches the listening socket's notifications (off while the firmware
    // update dialog is open).
    void NotifyLateDatagrams(bool on) { m_listener.Notify(on); }
    // The port the listening socket is bound to, 0 when binding failed.
    unsigned short ListeningPort() const { return m_listener.Port(); }
    // Why the network camera with the address cannot answer: another program
    // holds the listening port; empty while replies can come.
    wxString CannotAnswerNotice(const wxString& address) const;

private:
    struct PendingRelease
    {
        bool all;
        wxString address;
    };

    // HeldControls::Sender
    bool Knows(const wxString& address) const override;
    bool WouldTurnAway(const wxString& address, int id) const override;
    int Send(const wxString& address, const HeldControls::Command& command) override;
    bool LineGone(const wxString& address) const override;

    // CameraIdentifier::Host
    CameraInfo* Find(const wxString& address) override { return m_table.Find(address); }
    bool IsReleasing(const wxString& address) const override;
    CameraReply InquireVersionOverSerial(CameraInfo& slot) override;
    void Identified(CameraInfo& slot) override;

    CameraReply SendOverSerial(MyVISCA& transport, int id, const wxString& address, const ViscaParams& params);
    // Reads block 0 of a shown camera whose first read failed, into its
    // record and the BASIC page's snapshot; false when the camera left the
    // slot or the selection moved on during the wait.
    bool ReadFirstBlockNow(CameraInfo& slot);
    void SendKeptStopsWhenIdle();
    void WhenIdle(std::function<void()> work);
    void RunPendingReleases();
    void ReleaseNow(const wxString& address);
    void ReleaseAllNow();
    void OnLateDatagram();
    void OnLineWatch(wxTimerEvent& event);

    ViscaListener m_listener;
    NetworkExchange m_network;
    ExchangeGuard m_guard;
    HeldControls m_held;
    CameraTable m_table;
    CameraIdentifier m_identifier;
    CameraPanelView* m_pView = nullptr;
    std::vector<PendingRelease> m_pendingReleases;
    bool m_lastSendTurnedAway = false;
    bool m_lastSendAnswered = false;
    // Held controls' sends say nothing when turned away: they are kept or dropped.
    bool m_quietTurnAway = false;
    // The identification says once that a camera did not answer, not once an inquiry.
    bool m_quietSilence = false;
    // Looks for lines that failed while stops or identifications wait for them.
    wxTimer m_lineWatch;
};
