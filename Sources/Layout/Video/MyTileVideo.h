#pragma once
// The video side of one grid tile, free of window code: the tile's receive
// thread with its thread lock, and the frame store with its frame lock.
//
// Locks: the thread lock guards the thread slot and the thread's receiver
// (PTZ calls are made under it); the frame lock guards the frame store, the
// view size and the picture made for it. The two are never held together.
// Windows that show this picture (the tile, the enlarged view, a borrowing
// tile) all reach it through the tile that owns it, never through the thread.
#include <atomic>
#include <cstdint>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "Discovery/MyThread.h"
#include "Layout/Video/MyFrameStore.h"
#include "Platform/Ndi/NdiRuntime.h"

class CNDIRcvThread;

// Queued to the notice sink when a new picture is ready; at most one waits at a time.
wxDECLARE_EVENT(MYEVT_TILE_PICTURE, wxThreadEvent);

class MyTileVideo : public MyThreadOwner
{
public:
    enum class FrameResult
    {
        kCopied,
        kRefused, // a size or stride the store cannot take
    };

    MyTileVideo() = default;
    // Stops the receive thread and waits for it.
    ~MyTileVideo() override;

    MyTileVideo(const MyTileVideo&) = delete;
    MyTileVideo& operator=(const MyTileVideo&) = delete;

    // Starts a receive thread for the NDI source whose URL is address (or,
    // when the source has moved, whose NDI name is name); false when one runs
    // already, or (logging "Can't create the thread!") when it cannot start.
    bool StartRecvThread(const wxString& address, bool highBandwidth, const wxString& name = wxString());
    // Asks the thread to end and returns at once, so several tiles can be
    // asked before any is waited for.
    void RequestRecvThreadStop();
    // Returns once the thread has ended (at most about 1.5 s after a request).
    void WaitForRecvThreadEnd();
    void StopRecvThread();
    bool HasRecvThread();

    // NDI PTZ calls on the thread's receiver, under the thread lock; false
    // (nothing sent) while there is no thread or it has no receiver yet.
    bool PtzPanTiltSpeed(float pan, float tilt);
    bool PtzZoomSpeed(float zoom);
    bool PtzFocus(float focus);

    // The receive thread's frame: sets the store up on the first one and on
    // every change of the picture size, then copies it (by bandwidth),
    // advances the frame sequence and, unless one still waits, queues
    // MYEVT_TILE_PICTURE to the notice sink.
    FrameResult TakeFrame(const NDIlib_video_frame_v2_t& frame, bool highBandwidth);
    // Set before the thread starts, by the window that owns this video.
    void SetNoticeSink(wxEvtHandler* sink) { m_pNoticeSink = sink; }
    // The sink has taken the notice: the next picture queues another.
    void NoticeTaken() { m_noticePending.store(false, std::memory_order_release); }

    wxCriticalSection& FrameLock() { return m_frameLock; }
    // Under FrameLock().
    const MyFrameStore& Frames() const { return m_frames; }
    // Advances with every new picture (frame, new picture size, release); read
    // without the lock by the windows' repaint timers.
    uint64_t FrameSequence() const { return m_sequence.load(std::memory_order_acquire); }
    // The image size the store holds; 0 x 0 before the first frame. Takes
    // the frame lock.
    void GetImageSize(int* width, int* height);
    // The size of the window the picture is drawn in, set by whoever shows it;
    // the picture is scaled to fit it. Takes the frame lock.
    void SetViewSize(int width, int height);
    // Frees the frame store (the thread must have ended). Takes the frame lock.
    void ReleaseFrames();

    // MyThreadOwner
    wxCriticalSection& WorkerLock() override { return m_threadLock; }
    MyThread* RegisteredWorker() override;
    void ForgetWorker(MyThread* worker) override;
    // The receive thread queues no events.
    wxEvtHandler* WorkerEventSink() override { return nullptr; }

private:
    template <typename Call>
    bool WithReceiver(Call call);
    // Under the frame lock.
    void FitPictureToView();

    wxCriticalSection m_threadLock;
    CNDIRcvThread* m_pRecvThread = nullptr;

    wxCriticalSection m_frameLock;
    MyFrameStore m_frames;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    std::atomic<uint64_t> m_sequence{0};
    wxEvtHandler* m_pNoticeSink = nullptr;
    std::atomic<bool> m_noticePending{false};
};
