#pragma once
// A grid tile's worker: finds the tile's NDI source by its URL address, or by
// its name where the source has moved, receives its video and hands every
// frame to the tile (a new picture size makes the tile's buffers anew); the
// receiver follows the source by name when it comes back elsewhere. A source
// silent for longer than the runtime keeps a lost source listed gets one
// notice in the log. The thread ends on the owner's stop request (0), or by
// itself after a frame it cannot take or an exception (-1); the last picture
// stays.
#include <cstdint>

#include <wx/string.h>

#include "Discovery/MyThread.h"
#include "Platform/Ndi/NdiRuntime.h"

class MyTileVideo;

class CNDIRcvThread : public MyThread
{
public:
    static constexpr uint32_t kSearchWaitMs = 1000;
    static constexpr unsigned kSearchPauseMs = 500;
    static constexpr uint32_t kCaptureWaitMs = 1000;

    // name may be empty: then only the address finds the source.
    CNDIRcvThread(MyTileVideo* tile, const wxString& address, bool highBandwidth, const wxString& name);
    ~CNDIRcvThread() override;

    // Null until connected and again while leaving; read and written under
    // the tile's thread lock.
    NDIlib_recv_instance_t Receiver() const { return m_pReceiver; }

protected:
    ExitCode Entry() override;
    void WakeWaits() override;

private:
    // The source with the tile's address, else the first with its name; null
    // once a stop is requested.
    const NDIlib_source_t* Search(NDIlib_find_instance_t finder);
    // Captures until a stop is requested or a frame ends the thread.
    ExitCode Receive(NDIlib_recv_instance_t receiver);
    // Both under the tile's thread lock, so a stop request can wake their waits.
    void SetReceiver(NDIlib_recv_instance_t receiver);
    void SetFinder(NDIlib_find_instance_t finder);

    MyTileVideo* m_pTile;
    const wxString m_address;
    const bool m_highBandwidth;
    const wxString m_name;
    NDIlib_recv_instance_t m_pReceiver = nullptr;
    NDIlib_find_instance_t m_pFinder = nullptr;
};
