#pragma once
// What the camera-source table needs of the windows that show its sources:
// the camera list (a row for each source, in the table's order, with its
// tick) and the tiles (each with a camera-control slot behind it).
#include <wx/string.h>

class MyCameraSource;

class SourceTableView
{
public:
    virtual ~SourceTableView() = default;

    // id: -1 for a network camera, the camera number on its line for a serial one.
    virtual void AppendRow(const MyCameraSource& source, int id) = 0;
    virtual bool IsRowTicked(long row) const = 0;
    // These two raise the list's tick events; the table takes them for its own.
    virtual void ClearTick(long row) = 0;
    virtual void DeleteRows() = 0;
    // The row of an unticked source; the rows after it move up.
    virtual void DeleteRow(long row) = 0;
    // The row's source has a new ADDRESS, NAME and URL; its list row shows them already.
    virtual void SourceChanged(long row) = 0;

    // False until the camera control exists (it comes shortly after start).
    virtual bool CanTakeCameras() const = 0;
    // Opens the serial source's line; the operator is told when the port is
    // missing or held by another program.
    virtual bool OpenPort(MyCameraSource& source) = 0;
    // A tile and a camera-control slot for the source, whose camera is
    // identified later, from the event loop. False when either refuses it.
    virtual bool AddTile(MyCameraSource& source) = 0;
    virtual bool HasTile(const wxString& address) const = 0;
    // Gives the tile and its slot back, and with them the tile's enlarged
    // view and the buttons that needed that camera.
    virtual void RemoveTile(const wxString& address) = 0;
    // Sends, once no exchange runs, the stops of the camera's drives that no
    // stop has ended (a key held on its tile); true when there were any: the
    // tile and the line must stay until they went out.
    virtual bool StopDrives(const wxString& address) = 0;
    // A camera given back now leaves its slot at once; otherwise its release
    // waits for the exchange under way, and its kept stops may still go out.
    virtual bool ReleasesAtOnce() const = 0;
    // A tick has been handled, whether its camera connected or not.
    virtual void TickHandled() = 0;
};
