/*
 * Connects a receive thread with the windows that draw its pictures. Frames enter through
 * TakeFrame on the receive thread, are copied into the store under the frame lock and are
 * announced by the sequence number and a queued event. PTZ calls go the other way, through
 * WithReceiver to the thread's receiver under the thread lock.
 */
#include "Layout/Video/MyTileVideo.h"

#include <wx/log.h>

#include "Layout/Video/MyTileLayout.h"
#include "Layout/Video/NDIRcvThread.h"

wxDEFINE_EVENT(MYEVT_TILE_PICTURE, wxThreadEvent);

MyTileVideo::~MyTileVideo()
{
    // The stop belongs here and not in the base class: the worker still uses the locks and the
    // frame store, and the MyThreadOwner overrides are no longer reached once this destructor is
    // done.
    StopRecvThread();
}

bool MyTileVideo::StartRecvThread(const wxString& address, bool highBandwidth, const wxString& name)
{
    // Held until Run has returned, so the new thread, which needs this lock to publish its finder,
    // cannot get ahead of the slot being settled.
    wxCriticalSectionLocker hold(m_threadLock);
    if (m_pRecvThread)
        return false;
    m_pRecvThread = new CNDIRcvThread(this, address, highBandwidth, name);
    if (m_pRecvThread->Run() != wxTHREAD_NO_ERROR)
    {
        wxLogError("Can't create the thread!");
        // Entry never runs after a failed Run, so the object is deleted here; the emptied slot
        // lets a later call try again.
        delete m_pRecvThread;
        m_pRecvThread = nullptr;
        return false;
    }
    return true;
}

void MyTileVideo::RequestRecvThreadStop()
{
    RequestWorkerStop(*this);
}

void MyTileVideo::WaitForRecvThreadEnd()
{
    WaitForWorkerEnd(*this);
}

void MyTileVideo::StopRecvThread()
{
    RequestRecvThreadStop();
    WaitForRecvThreadEnd();
}

bool MyTileVideo::HasRecvThread()
{
    wxCriticalSectionLocker hold(m_threadLock);
    return m_pRecvThread != nullptr;
}

MyThread* MyTileVideo::RegisteredWorker()
{
    return m_pRecvThread;
}

void MyTileVideo::ForgetWorker(MyThread* worker)
{
    // The comparison keeps a worker that is no longer in the slot from clearing its successor.
    if (worker == m_pRecvThread)
        m_pRecvThread = nullptr;
}

template <typename Call>
bool MyTileVideo::WithReceiver(Call call)
{
    // The lock covers the call itself: the thread takes it to clear its receiver before destroying
    // it, so the handle stays valid until call returns.
    wxCriticalSectionLocker hold(m_threadLock);
    NDIlib_recv_instance_t receiver = m_pRecvThread ? m_pRecvThread->Receiver() : nullptr;
    if (!receiver)
        return false;
    call(receiver);
    return true;
}

bool MyTileVideo::PtzPanTiltSpeed(float pan, float tilt)
{
    return WithReceiver([&](NDIlib_recv_instance_t r) { NDIlib_recv_ptz_pan_tilt_speed(r, pan, tilt); });
}

bool MyTileVideo::PtzZoomSpeed(float zoom)
{
    return WithReceiver([&](NDIlib_recv_instance_t r) { NDIlib_recv_ptz_zoom_speed(r, zoom); });
}

bool MyTileVideo::PtzFocus(float focus)
{
    return WithReceiver([&](NDIlib_recv_instance_t r) { NDIlib_recv_ptz_focus(r, focus); });
}

MyTileVideo::FrameResult MyTileVideo::TakeFrame(const NDIlib_video_frame_v2_t& frame, bool highBandwidth)
{
    wxCriticalSectionLocker hold(m_frameLock);
    if (!m_frames.IsReady() || frame.xres != m_frames.ImageWidth() || frame.yres != m_frames.ImageHeight())
    {
        if (!m_frames.Setup(frame.xres, frame.yres))
            return FrameResult::kRefused;
        // The store has a new image size, so the picture target is worked out again from the view
        // size set earlier.
        FitPictureToView();
    }
    size_t stride = 0;
    if (!MyFrameStore::StrideFor(frame.xres, frame.line_stride_in_bytes, &stride))
        return FrameResult::kRefused;
    if (highBandwidth)
        m_frames.CopyFullFrame(frame.p_data, stride);
    else
        m_frames.CopyFrame(frame.p_data, stride, frame.frame_format_type);
    // Advanced after the copy, so a reader that sees the new number finds the new picture. A frame
    // that also changes the picture target advances it twice; compare for a difference, don't
    // count frames.
    m_sequence.fetch_add(1, std::memory_order_release);
    // The sink is tested first, so the pending flag is not set when there is nobody to clear it.
    if (m_pNoticeSink && !m_noticePending.exchange(true, std::memory_order_acq_rel))
        wxQueueEvent(m_pNoticeSink, new wxThreadEvent(MYEVT_TILE_PICTURE));
    return FrameResult::kCopied;
}

void MyTileVideo::GetImageSize(int* width, int* height)
{
    wxCriticalSectionLocker hold(m_frameLock);
    *width = m_frames.ImageWidth();
    *height = m_frames.ImageHeight();
}

void MyTileVideo::SetViewSize(int width, int height)
{
    wxCriticalSectionLocker hold(m_frameLock);
    if (width == m_viewWidth && height == m_viewHeight)
        return;
    m_viewWidth = width;
    m_viewHeight = height;
    // Before the first frame the size is just remembered; TakeFrame applies it once the store is
    // set up.
    if (m_frames.IsReady())
        FitPictureToView();
}

void MyTileVideo::FitPictureToView()
{
    TileRect fitted;
    float scale = 1.0f;
    bool changed;
    if (MyTileLayout::Fit(m_viewWidth, m_viewHeight, m_frames.ImageWidth(), m_frames.ImageHeight(), &fitted, &scale))
        changed = m_frames.SetPictureTarget(fitted.width, fitted.height);
    else
        changed = m_frames.SetPictureTarget(0, 0);
    // A resized view needs a repaint even when no further frame arrives, so a changed target
    // counts as a new picture.
    if (changed)
        m_sequence.fetch_add(1, std::memory_order_release);
}

void MyTileVideo::ReleaseFrames()
{
    wxCriticalSectionLocker hold(m_frameLock);
    m_frames.Release();
    m_sequence.fetch_add(1, std::memory_order_release);
}
