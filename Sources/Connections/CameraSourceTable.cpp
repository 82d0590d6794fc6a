/*
 * Keeps the list of cameras in step with its rows in the view, and connects or releases a camera
 * as its row is ticked or unticked. Entries and rows are added and deleted together, so index i in
 * m_sources stands for row i. A change to a connected row waits in m_waiting until ReconcileTicks
 * has released the camera, and a row still ticked is then connected again. Waiting changes name a
 * camera by its address, because row numbers can shift while a release lets the event loop run.
 */
#include "Connections/CameraSourceTable.h"

#include <utility>

#include "Common/Log.h"
#include "Connections/PendingSteps.h"
#include "Connections/SourceTableView.h"

namespace {

// Counts the tick events the table raises itself for as long as it lives.
class OwnTickChanges
{
public:
    // A counter instead of a flag lets these scopes nest. RowTicked and RowUnticked ignore events
    // while it is above zero.
    explicit OwnTickChanges(int& depth) : m_depth(depth) { ++m_depth; }
    ~OwnTickChanges() { --m_depth; }
    OwnTickChanges(const OwnTickChanges&) = delete;
    OwnTickChanges& operator=(const OwnTickChanges&) = delete;

private:
    int& m_depth;
};

} // namespace

// Returns the new number of sources, -1 when the table is full, or -3 when the address is already
// listed.
int CameraSourceTable::Add(const MyCameraSource& source, int id)
{
    if (m_count >= kMaxSources)
    {
        PostLogMessage("Too many Camera sources.");
        return -1;
    }
    if (Find(source.m_address) >= 0)
    {
        PostLogMessage(wxString::Format("Same camera source exists: %s", source.m_address));
        return -3;
    }
    PostLogMessage(wxString::Format("Found: %s IP address: %s", source.m_name, source.m_address));
    MyCameraSource& entry = m_sources[m_count++];
    entry = source;
    m_view.AppendRow(source, id);
    m_pCurrent = &entry;
    return m_count;
}

void CameraSourceTable::AddSerialCameras(const wxString& portText, int comPort, int baud, int count)
{
    if (count > kMaxCamerasPerLine)
    {
        PostLogMessage("Cannot add more than 15 cameras due to the ID of the camera.");
        count = kMaxCamerasPerLine;
    }
    const wxString port = portText.BeforeFirst(':');
    for (int i = 1; i <= count; ++i)
    {
        MyCameraSource source;
        source.m_type = CAMERA_TYPE_SERIAL;
        source.m_cameraId = i;
        // With a portText of "COM3:9600", camera 1 gets COM3:81 and camera 10 gets COM3:8A. One
        // hex digit holds ids up to 15.
        source.m_address = port + wxString::Format(":8%X", i);
        source.m_comPort = comPort;
        source.m_baudRate = baud;
        source.m_portText = portText;
        source.m_url = source.m_address;
        source.m_name = source.m_address;
        // Only a full table ends the loop. A duplicate returns -3 and the remaining ids are still
        // tried.
        if (Add(source, i) == -1)
            break;
    }
}

void CameraSourceTable::Remove(int row)
{
    if (!HasRow(row))
        return;
    if (Connected(row))
        Wait({m_sources[row].m_address, true, wxString()});
    else
        RemoveNow(row);
}

void CameraSourceTable::RemoveNow(int row)
{
    m_view.DeleteRow(row);
    for (int i = row; i + 1 < m_count; ++i)
        m_sources[i] = m_sources[i + 1];
    m_sources[--m_count].Clear();
    // m_pCurrent points into the array, so it follows the shift: with entry 4 current and row 2
    // removed, it moves to entry 3. If the removed row was current, none is.
    if (m_pCurrent == &m_sources[row])
        m_pCurrent = nullptr;
    else if (m_pCurrent > &m_sources[row])
        --m_pCurrent;
}

void CameraSourceTable::Readdress(int row, const wxString& address)
{
    // The comparison takes in changes still waiting: with A to B queued, asking for B again adds
    // nothing.
    if (!HasRow(row) || address == AddressAfterChanges(row))
        return;
    if (Connected(row))
        Wait({m_sources[row].m_address, false, address});
    else
        ReaddressNow(row, address);
}

void CameraSourceTable::ReaddressNow(int row, const wxString& address)
{
    MyCameraSource& entry = m_sources[row];
    entry.m_address = address;
    entry.m_url = address;
    entry.m_name = address;
    m_view.SourceChanged(row);
}

bool CameraSourceTable::Connected(int row) const
{
    // An IP camera is known by its tile alone, since Tick sets its handle to null. A serial camera
    // also counts while its port is open without a tile.
    return m_sources[row].m_comHandle != nullptr || m_view.HasTile(m_sources[row].m_address);
}

bool CameraSourceTable::HasWaitingChange(int row) const
{
    for (const WaitingChange& change : m_waiting)
        if (change.address == m_sources[row].m_address)
            return true;
    return false;
}

wxString CameraSourceTable::AddressAfterChanges(int row) const
{
    wxString address = m_sources[row].m_address;
    for (const WaitingChange& change : m_waiting)
        if (change.address == address && !change.remove)
            address = change.newAddress;
    return address;
}

// Only records the change; RunWaitingChanges carries it out in a later reconcile.
void CameraSourceTable::Wait(const WaitingChange& change)
{
    m_waiting.push_back(change);
    m_pending.Ask(PendingSteps::Step::Reconcile);
}

bool CameraSourceTable::Stopped() const
{
    using Step = PendingSteps::Step;
    return m_pending.IsAsked(Step::Close) || m_pending.IsAsked(Step::Rescan);
}

// Takes changes from the front, in the order asked. A change leaves the queue only once its row is
// found disconnected or gone, because Untick may put the release off.
void CameraSourceTable::RunWaitingChanges()
{
    while (!m_waiting.empty() && !Stopped())
    {
        // A copy, because Untick can let events run that alter m_waiting, and the erase below
        // would leave a reference dangling.
        const WaitingChange change = m_waiting.front();
        const int row = Find(change.address);
        if (row >= 0 && Connected(row))
        {
            Untick(row);
            const int after = Find(change.address);
            // Connected again meanwhile: the reconcile that asked for it runs the change.
            if (after >= 0 && Connected(after))
                return;
            // Starts over instead of going on to the change, as the queue and the row numbers may
            // have moved during the release.
            continue;
        }
        m_waiting.erase(m_waiting.begin());
        if (row < 0)
            continue;
        if (change.remove)
        {
            RemoveNow(row);
            continue;
        }
        // With A to B and A to C waiting, the row becomes B and the loop below turns the second
        // change into B to C. Left at A, it would find no row and be dropped.
        ReaddressNow(row, change.newAddress);
        // What was asked later for the row follows its new address.
        for (WaitingChange& later : m_waiting)
            if (later.address == change.address)
                later.address = change.newAddress;
    }
}

void CameraSourceTable::Clear()
{
    m_waiting.clear();
    // Ports are closed while the entries still hold their handles and m_count still covers them.
    CloseSerialPorts();
    for (int i = 0; i < m_count; ++i)
        m_sources[i].Clear();
    m_count = 0;
    m_pCurrent = nullptr;
    // Lasts to the end of the function, so tick events raised by deleting the rows are ignored.
    OwnTickChanges own(m_ownTickChanges);
    m_view.DeleteRows();
}

int CameraSourceTable::Find(const wxString& address) const
{
    for (int i = 0; i < m_count; ++i)
        if (m_sources[i].m_address == address)
            return i;
    return -1;
}

// Picks the serial cameras whose port is open now; an entry that merely names the same port is
// left out.
wxArrayString CameraSourceTable::HoldingPort(int comPort) const
{
    wxArrayString holders;
    for (int i = 0; i < m_count; ++i)
        if (m_sources[i].m_type != CAMERA_TYPE_IP && m_sources[i].m_comPort == comPort && m_sources[i].m_comHandle)
            holders.push_back(m_sources[i].m_name);
    return holders;
}

void CameraSourceTable::CloseSerialPorts()
{
    for (int i = 0; i < m_count; ++i)
        if (m_sources[i].m_type != CAMERA_TYPE_IP)
            m_sources[i].CloseSerialPort();
}

void CameraSourceTable::RowTicked(long row)
{
    if (m_ownTickChanges)
        return;
    using Step = PendingSteps::Step;
    // Behind a change of ticks, a close or a rescan that waits, and after the
    // row's own waiting change, the tick keeps its turn.
    if (m_pending.IsAsked(Step::Reconcile) || Stopped() || (HasRow(row) && HasWaitingChange(row)))
    {
        // The row needs no record of its own: its tick stays in the view, where BringTicksInLine
        // reads it.
        m_pending.Ask(Step::Reconcile);
        return;
    }
    Tick(row);
}

void CameraSourceTable::RowUnticked(long row)
{
    if (m_ownTickChanges)
        return;
    if (m_pending.ExchangeRuns())
    {
        // The reconcile will find the row connected but without a tick, and release it then.
        m_pending.Ask(PendingSteps::Step::Reconcile);
        return;
    }
    Untick(row);
}

// Compares states instead of replaying events: however often a row was ticked and unticked
// meanwhile, only a difference between its tick and its connection leads to work.
void CameraSourceTable::ReconcileTicks()
{
    BringTicksInLine();
    RunWaitingChanges();
    // A re-addressed row still ticked is ticked again under its new address.
    BringTicksInLine();
}

void CameraSourceTable::BringTicksInLine()
{
    // The pass runs over a copy of the addresses, since Tick and Untick can let rows come and go.
    // An address that has gone by its turn is skipped.
    std::vector<wxString> addresses;
    for (int i = 0; i < m_count; ++i)
        addresses.push_back(m_sources[i].m_address);
    for (const wxString& address : addresses)
    {
        if (Stopped())
            return;
        const int row = Find(address);
        if (row < 0)
            continue;
        const bool waits = HasWaitingChange(row);
        // A row with a change waiting counts as unticked, so this pass releases it and does not
        // connect it under an address about to go.
        const bool ticked = m_view.IsRowTicked(row) && !waits;
        const bool connected = Connected(row);
        if (ticked && !connected)
            Tick(row);
        else if (!ticked && connected)
            Untick(row);
    }
}

// Connects in two steps, the serial port and then the tile. A failure in either goes to Uncheck,
// which clears the tick and releases whatever was already opened.
void CameraSourceTable::Tick(long row)
{
    if (!HasRow(row))
        return;
    if (!m_view.CanTakeCameras())
    {
        PostLogMessage("The camera panel is not ready yet.");
        Uncheck(row);
        return;
    }
    const wxString address = m_sources[row].m_address;
    m_sources[row].m_highBandwidth = m_highBandwidth;
    if (m_sources[row].m_type == CAMERA_TYPE_IP)
        m_sources[row].m_comHandle = nullptr;
    // The box for a port that does not open lets the event loop run.
    else if (!m_view.OpenPort(m_sources[row]))
    {
        PostLogMessage("Unable to open the port.");
        Uncheck(Find(address));
        return;
    }
    // The tile and the slot take copies.
    MyCameraSource source = m_sources[row];
    if (!m_view.AddTile(source))
        Uncheck(Find(address));
    // Reached whether or not the tile was added; the two refusals above return before it.
    m_view.TickHandled();
}

void CameraSourceTable::Uncheck(long row)
{
    if (!HasRow(row))
        return;
    {
        // The guard covers the clearing alone. The event it raises is ignored and Untick is called
        // directly below, so the release is not run twice.
        OwnTickChanges own(m_ownTickChanges);
        m_view.ClearTick(row);
    }
    Untick(row);
}

// Releases a camera in order: held drives, tile, serial port. It can return with the camera still
// connected after asking for a reconcile, so a caller that needs it released must check Connected,
// as RunWaitingChanges does.
void CameraSourceTable::Untick(long row)
{
    if (!HasRow(row))
        return;
    // A copy, because a reference into m_sources would name another camera once the entries shift.
    const wxString address = m_sources[row].m_address;
    // Keys still held on the camera: their stops go out first, as a step of
    // their own, and the untick comes again after them.
    if (m_view.StopDrives(address))
    {
        m_pending.Ask(PendingSteps::Step::Reconcile);
        return;
    }
    // A serial camera whose release would wait keeps sending through its
    // line meanwhile (a kept stop): tile and line stay until it can go.
    if (m_sources[row].m_type != CAMERA_TYPE_IP && !m_view.ReleasesAtOnce())
    {
        m_pending.Ask(PendingSteps::Step::Reconcile);
        return;
    }
    // Releasing the camera may wait with the event loop running; rows may
    // come and go meanwhile.
    m_view.RemoveTile(address);
    // The port closes after the tile has gone, so the tile does not outlast its line.
    const int now = Find(address);
    if (now >= 0 && m_sources[now].m_type != CAMERA_TYPE_IP)
        m_sources[now].CloseSerialPort();
}
