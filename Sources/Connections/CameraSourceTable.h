#pragma once
// The camera sources the operator sees in the camera list, the current one,
// and their connections: a ticked row has a tile, a camera-control slot and,
// for a serial camera, its line open; an unticked row has none of them.
//
// A tick goes ahead at once (the camera's identification runs later, from
// the event loop) unless a close, a rescan or an earlier change of ticks
// waits before it; an untick waits while an exchange runs, since a transport
// in the middle of one still writes to the port, and until the stops of a
// key or knob still held on the camera have gone out. What waits is brought in
// line with the ticks as PendingSteps::Step::Reconcile. Removing or
// re-addressing a row that is still connected waits for the next reconcile,
// which unticks the row first, even one ticked again meanwhile: the tile, the
// slot and the line go under the address they were made with; a row still
// ticked is ticked again under its new address. The camera list and the tiles
// may let the event loop run, so the table finds a row again by its ADDRESS
// after each of their calls.
#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>
#include <vector>

#include "Discovery/MyCameraSource.h"

class PendingSteps;
class SourceTableView;

class CameraSourceTable
{
public:
    static constexpr int kMaxSources = 32;
    static constexpr int kMaxCamerasPerLine = 15;

    CameraSourceTable(SourceTableView& view, PendingSteps& pending) : m_view(view), m_pending(pending) {}

    // Copies the record into the table and the camera list; it becomes the
    // current source. Returns the new number of sources, -1 when the table is
    // full, -3 when the ADDRESS is listed already (each with a log line).
    int Add(const MyCameraSource& source, int id);
    // A row for each of the first count cameras on the serial line portText
    // (COM port comPort at baud), at most kMaxCamerasPerLine, until the table is full.
    void AddSerialCameras(const wxString& portText, int comPort, int baud, int count);
    // Forgets the row's source and deletes its list row; the rows after it
    // move up and the current source follows its entry. A row still
    // connected is forgotten once its untick has run.
    void Remove(int row);
    // The operator edited the row's ADDRESS: it is the camera's NAME and URL
    // too; for a row still connected, once its untick has run. Every change
    // of a row's ADDRESS comes through here; the same ADDRESS again changes nothing.
    void Readdress(int row, const wxString& address);
    // Closes every serial line, forgets every source and empties the list.
    void Clear();

    int Count() const { return m_count; }
    bool HasRow(long row) const { return row >= 0 && row < m_count; }
    MyCameraSource& At(int index) { return m_sources[index]; }
    // Index of the first source with that ADDRESS, or -1.
    int Find(const wxString& address) const;
    // NAMEs of the serial sources that hold COM port comPort open (ticked cameras).
    wxArrayString HoldingPort(int comPort) const;
    // Closes the line of every serial source that holds one.
    void CloseSerialPorts();

    MyCameraSource* Current() const { return m_pCurrent; }
    void SetCurrent(MyCameraSource* source) { m_pCurrent = source; }
    // Ticks from now on ask for the cameras' high-bandwidth pictures.
    void SetHighBandwidth(bool high) { m_highBandwidth = high; }

    // The camera list's tick events.
    void RowTicked(long row);
    void RowUnticked(long row);
    // Brings every row's connection in line with its tick; stops at a close
    // or a rescan that waits.
    void ReconcileTicks();

private:
    // A remove (no new address) or re-address waiting for its row's untick;
    // the row is known by its ADDRESS, unique in the table.
    struct WaitingChange
    {
        wxString address;
        bool remove = false;
        wxString newAddress;
    };

    void Tick(long row);
    void Untick(long row);
    // Removes a tick the program set, then runs the untick steps for the row.
    void Uncheck(long row);
    void RemoveNow(int row);
    void ReaddressNow(int row, const wxString& address);
    // A tile, or the serial line, still held under the row's ADDRESS.
    bool Connected(int row) const;
    bool HasWaitingChange(int row) const;
    // The row's ADDRESS once the re-addresses waiting for it have run.
    wxString AddressAfterChanges(int row) const;
    void Wait(const WaitingChange& change);
    // A close or a rescan waits: the rows are left as they are.
    bool Stopped() const;
    // Unticks the rows that are not ticked or whose change waits, and ticks
    // the other ticked rows, in the list's order.
    void BringTicksInLine();
    // Runs the removes and re-addresses in the order they were asked, each
    // after its row's untick.
    void RunWaitingChanges();

    SourceTableView& m_view;
    PendingSteps& m_pending;
    std::array<MyCameraSource, kMaxSources> m_sources;
    int m_count = 0;
    MyCameraSource* m_pCurrent = nullptr;
    bool m_highBandwidth = false;
    // Tick events raised by the table's own ClearTick and DeleteRows.
    int m_ownTickChanges = 0;
    std::vector<WaitingChange> m_waiting;
};
