#pragma once
// A grid tile's worker: finds the tile's NDI source by its URL address,
// receives its video and hands every frame to the tile. It ends on the
// owner's stop request (0), by itself after a change of the video size or a
// frame it cannot take, or on an exception (-1); the last picture stays.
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

    CNDIRcvThread(MyTileVideo* tile, const wxString& address, bool highBandwidth);
    ~CNDIRcvThread() override;

    // Null until connected and again while leaving; read and written under
    // the tile's thread lock.
    NDIlib_recv_instance_t Receiver() const { return m_pReceiver; }

protected:
    ExitCode Entry() override;

private:
    // The source with the tile's address, or null once a stop is requested.
    const NDIlib_source_t* Search(NDIlib_find_instance_t finder);
    // Captures until a stop is requested or a frame ends the thread.
    ExitCode Receive(NDIlib_recv_instance_t receiver);
    void SetReceiver(NDIlib_recv_instance_t receiver);

    MyTileVideo* m_pTile;
    const wxString m_address;
    const bool m_highBandwidth;
    NDIlib_recv_instance_t m_pReceiver = nullptr;
};
