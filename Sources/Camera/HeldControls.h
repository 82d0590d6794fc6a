#pragma once
// The drives and stops of held controls (arrow keys, overlay knobs, jog
// sliders), kept per camera and per kind of motion: a pan-tilt stop and a
// zoom stop of one camera are two stops. A drive turned away because another
// exchange is in flight is kept in the same way: the control is still held
// when that exchange ends, so the drive goes out then, and its stop once the
// control is let go (let go before, only the stop goes). A stop that cannot go out now is
// kept until its camera takes it or leaves the table: turned away because
// another exchange is in flight, it goes out as soon as that exchange has
// ended; on a serial line that failed, it is sent again while the line is
// looked for. While a stop waits, drives of its kind for its camera are
// dropped, so a released control never leaves its camera moving; one that
// waits for its line is sent first, and the drive follows once it went out.
// A camera that leaves the table while a drive of its is not stopped (its
// key still held on a tile that closes) gets that stop kept, to go out
// before it goes.
// No window code.
#include <vector>

#include <wx/string.h>

class HeldControls
{
public:
    // A drive or stop: P1 carries the zoom or focus speed, P9 and P10 the pan
    // and tilt speeds.
    struct Command
    {
        int id = 0;
        int p1 = 0;
        int p9 = 0;
        int p10 = 0;
    };

    // What the held controls need of the command sender.
    class Sender
    {
    public:
        virtual ~Sender() = default;
        // The camera is in the table, with a transport.
        virtual bool Knows(const wxString& address) const = 0;
        // The command would be turned away now: another exchange is in flight.
        virtual bool WouldTurnAway(const wxString& address, int id) const = 0;
        // Sends the command to the camera; the sender's result.
        virtual int Send(const wxString& address, const Command& command) = 0;
        // The camera's serial line is gone, so what was sent did not arrive.
        virtual bool LineGone(const wxString& address) const = 0;
    };

    explicit HeldControls(Sender& sender)
        : m_sender(sender)
    {
    }

    // The sender's result; 0 while it is kept; -1 when dropped behind a
    // waiting stop; -2 for a camera that is not in the table.
    int Drive(const wxString& address, const Command& drive);
    // The sender's result when it went out now; 0 while it is kept; -2 for a
    // camera that is not in the table.
    int Stop(const wxString& address, const Command& stop);

    bool HasStop(const wxString& address) const;
    // Stops (and drives) that go out once the exchange in flight has ended:
    // whatever waits for that end waits for them too. Stops whose line is
    // gone are not counted, they wait for the line.
    bool HasStopsToSend() const;
    bool HasStopsWaitingForLine() const;

    // Sends the kept stops that can go out now, oldest first, and those whose
    // line is gone, once more.
    void SendKept();
    // The camera is to leave the table: each kind of motion that its drives
    // started and no stop ended gets its stop kept. True when one was.
    bool KeepStopsOfDrives(const wxString& address);
    bool KeepStopsOfAllDrives();
    // The camera left the table: its stops are given up, each with a log line.
    void Forget(const wxString& address);
    void ForgetAll();

private:
    enum class Kind
    {
        PanTilt,
        Zoom,
        Focus,
        Other,
    };
    struct Kept
    {
        wxString address;
        Kind kind = Kind::Other;
        Command command;
        bool lineGone = false;
        bool drive = false; // a held control's drive, not its stop
    };

    // A drive that went out and no stop has ended yet, with the stop that ends it.
    struct Moving
    {
        wxString address;
        Kind kind = Kind::Other;
        Command stop;
    };

    static Kind KindOf(int id);
    static Command StopOf(const Command& drive);
    void ForgetDrive(const wxString& address, Kind kind);
    void ForgetDrives(const wxString& address);
    // Sends the stop, or keeps it when it did not reach its camera.
    int SendOrKeep(Kept stop);
    // A drive finds its kind's stop waiting for the line: the line may be
    // back, so the stop goes first; true when it went out.
    bool SendStopWaitingForLine(const wxString& address, Kind kind);
    // Sends the drive; a drive that reached its camera awaits its stop.
    int SendDrive(const wxString& address, Kind kind, const Command& drive);
    void Keep(const Kept& stop);
    void Drop(const wxString& address, Kind kind);
    void DropDrives(const wxString& address);
    bool Has(const wxString& address, Kind kind) const;
    bool HasStopOf(const wxString& address, Kind kind) const;
    static void ReportLost(const Kept& stop);

    Sender& m_sender;
    std::vector<Kept> m_kept;
    std::vector<Moving> m_moving;
};
