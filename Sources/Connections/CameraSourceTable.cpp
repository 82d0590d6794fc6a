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
    explicit OwnTickChanges(int& depth) : m_depth(depth) { ++m_depth; }
    ~OwnTickChanges() { --m_depth; }
    OwnTickChanges(const OwnTickChanges&) = delete;
    OwnTickChanges& operator=(const OwnTickChanges&) = delete;

private:
    int& m_depth;
};

} // namespace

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
        source.m_address = port + wxString::Format(":8%X", i);
        source.m_comPort = comPort;
        source.m_baudRate = baud;
        source.m_portText = portText;
        source.m_url = source.m_address;
        source.m_name = source.m_address;
        if (Add(source, i) == -1)
            break;
    }
}

void CameraSourceTable::Remove(int row)
{
    if (!HasRow(row))
        return;
    if (m_view.HasTile(m_sources[row].m_address))
        m_waiting.push_back({m_sources[row].m_address, true, wxString()});
    else
        RemoveNow(row);
}

void CameraSourceTable::RemoveNow(int row)
{
    m_view.DeleteRow(row);
    for (int i = row; i + 1 < m_count; ++i)
        m_sources[i] = m_sources[i + 1];
    m_sources[--m_count].Clear();
    if (m_pCurrent == &m_sources[row])
        m_pCurrent = nullptr;
    else if (m_pCurrent > &m_sources[row])
        --m_pCurrent;
}

void CameraSourceTable::Readdress(int row, const wxString& address)
{
    if (!HasRow(row))
        return;
    if (m_view.HasTile(m_sources[row].m_address))
        m_waiting.push_back({m_sources[row].m_address, false, address});
    else
        ReaddressNow(row, address);
}

void CameraSourceTable::ReaddressNow(int row, const wxString& address)
{
    MyCameraSource& entry = m_sources[row];
    entry.m_address = address;
    entry.m_url = address;
    entry.m_name = address;
}

void CameraSourceTable::RunWaitingChanges()
{
    std::vector<WaitingChange> still;
    for (size_t i = 0; i < m_waiting.size(); ++i)
    {
        const WaitingChange change = m_waiting[i];
        const int row = Find(change.address);
        if (row < 0)
            continue;
        if (m_view.HasTile(change.address))
        {
            still.push_back(change);
            continue;
        }
        if (change.remove)
        {
            RemoveNow(row);
            continue;
        }
        ReaddressNow(row, change.newAddress);
        // What was asked later for the row follows its new address.
        for (size_t later = i + 1; later < m_waiting.size(); ++later)
            if (m_waiting[later].address == change.address)
                m_waiting[later].address = change.newAddress;
    }
    m_waiting = std::move(still);
}

void CameraSourceTable::Clear()
{
    m_waiting.clear();
    CloseSerialPorts();
    for (int i = 0; i < m_count; ++i)
        m_sources[i].Clear();
    m_count = 0;
    m_pCurrent = nullptr;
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
    // Behind a change of ticks, a close or a rescan that waits, the tick keeps its turn.
    if (m_pending.IsAsked(Step::Reconcile) || m_pending.IsAsked(Step::Close) || m_pending.IsAsked(Step::Rescan))
    {
        m_pending.Ask(Step::Reconcile);
        return;
    }
    Tick(row);
    m_pending.Run();
}

void CameraSourceTable::RowUnticked(long row)
{
    if (m_ownTickChanges)
        return;
    if (m_pending.IsBusy())
    {
        m_pending.Ask(PendingSteps::Step::Reconcile);
        return;
    }
    Untick(row);
}

void CameraSourceTable::ReconcileTicks()
{
    using Step = PendingSteps::Step;
    for (long row = 0; row < m_count && !m_pending.IsAsked(Step::Close) && !m_pending.IsAsked(Step::Rescan); ++row)
    {
        const bool ticked = m_view.IsRowTicked(row);
        const bool connected = m_view.HasTile(m_sources[row].m_address);
        if (ticked && !connected)
            Tick(row);
        else if (!ticked && connected)
            Untick(row);
    }
    RunWaitingChanges();
}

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
    MyCameraSource& entry = m_sources[row];
    entry.m_highBandwidth = m_highBandwidth;
    if (entry.m_type == CAMERA_TYPE_IP)
        entry.m_comHandle = nullptr;
    else if (!m_view.OpenPort(entry))
    {
        PostLogMessage("Unable to open the port.");
        Uncheck(row);
        return;
    }
    if (!m_view.AddTile(entry))
        Uncheck(row);
    m_view.TickHandled();
}

void CameraSourceTable::Uncheck(long row)
{
    {
        OwnTickChanges own(m_ownTickChanges);
        m_view.ClearTick(row);
    }
    Untick(row);
}

void CameraSourceTable::Untick(long row)
{
    if (!HasRow(row))
        return;
    MyCameraSource& entry = m_sources[row];
    if (m_view.StopDrives(entry.m_address))
    {
        m_pending.Ask(PendingSteps::Step::Reconcile);
        return;
    }
    m_view.RemoveTile(entry.m_address);
    if (entry.m_type != CAMERA_TYPE_IP)
        entry.CloseSerialPort();
}
