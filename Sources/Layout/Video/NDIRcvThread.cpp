/*
 * Runs one tile's NDI reception from discovery to shutdown. Entry creates a finder, lets Search
 * pick the source, connects a receiver to it, drops the finder and stays in Receive until a stop
 * or a refused frame. The finder and receiver handles are shared with other threads under the
 * tile's thread lock: each is published before its long waits begin and cleared before it is
 * destroyed, so WakeWaits and the PTZ calls don't meet a dead handle.
 */
#include "Layout/Video/NDIRcvThread.h"

#include <chrono>
#include <cstdint>

#include <wx/utils.h>

#include "Common/DebugTrace.h"
#include "Common/Log.h"
#include "Common/OutsideTextWx.h"
#include "Layout/Video/MyTileVideo.h"

namespace {

wxThread::ExitCode ExitWith(intptr_t code)
{
    return reinterpret_cast<wxThread::ExitCode>(code);
}

const char kErrorLine[] = ">>>>>>>>>>>>>>>>>>>>> Exit the receiving thread by error... Start the camera source.";

} // namespace

CNDIRcvThread::CNDIRcvThread(MyTileVideo* tile, const wxString& address, bool highBandwidth, const wxString& name)
    : MyThread(tile), m_pTile(tile), m_address(address), m_highBandwidth(highBandwidth), m_name(name)
{
}

CNDIRcvThread::~CNDIRcvThread()
{
    // Done in this destructor's body, while the handles and the WakeWaits override still exist.
    UnregisterFromOwner();
}

void CNDIRcvThread::SetReceiver(NDIlib_recv_instance_t receiver)
{
    wxCriticalSectionLocker hold(m_pTile->WorkerLock());
    m_pReceiver = receiver;
}

void CNDIRcvThread::SetFinder(NDIlib_find_instance_t finder)
{
    wxCriticalSectionLocker hold(m_pTile->WorkerLock());
    m_pFinder = finder;
}

void CNDIRcvThread::WakeWaits()
{
    // Search waits on the finder and Receive on the receiver. Both are tried because the caller
    // doesn't know which phase the thread is in; either handle can be null.
    NdiInterruptFinder(m_pFinder);
    NdiInterruptReceiver(m_pReceiver);
}

// The result points into the finder's own list, so it has to be used before the finder is asked
// for its sources again or destroyed.
const NDIlib_source_t* CNDIRcvThread::Search(NDIlib_find_instance_t finder)
{
    while (!TestDestroy())
    {
        uint32_t count = 0;
        const NDIlib_source_t* sources = nullptr;
        do
        {
            DebugTrace("Looking for sources ...\n");
            NDIlib_find_wait_for_sources(finder, kSearchWaitMs);
            sources = NDIlib_find_get_current_sources(finder, &count);
        } while ((count == 0 || !sources) && !TestDestroy());

        // A camera that came back on another port keeps its name.
        const NDIlib_source_t* byName = nullptr;
        // An address match wins over a name match wherever it stands: with the name at index 0 and
        // the address at index 1, index 1 is returned. That is why a name match is just remembered
        // until the whole list has been walked.
        for (uint32_t i = 0; i < count && sources && !TestDestroy(); ++i)
        {
            // The record holds the texts as discovery showed them.
            if (sources[i].p_url_address && OutsideTextFromBytes(sources[i].p_url_address) == m_address)
                return &sources[i];
            if (!byName && !m_name.empty() && sources[i].p_ndi_name &&
                OutsideTextFromBytes(sources[i].p_ndi_name) == m_name)
                byName = &sources[i];
        }
        if (byName && !TestDestroy())
            return byName;
        PauseUnlessStopped(kSearchPauseMs);
    }
    return nullptr;
}

wxThread::ExitCode CNDIRcvThread::Receive(NDIlib_recv_instance_t receiver)
{
    using Clock = std::chrono::steady_clock;
    // Starting from now gives a source that never sends a frame the same time limit as one that
    // falls silent.
    Clock::time_point lastFrame = Clock::now();
    bool lostNoticeGiven = false;
    while (!TestDestroy())
    {
        NDIlib_video_frame_v2_t video;
        NDIlib_audio_frame_v2_t audio;
        NDIlib_metadata_frame_t metadata;
        // The wait is bounded, so the loop comes back to check for a stop and for a lost source
        // even when nothing arrives. Audio and metadata don't restart the silence clock; a video
        // frame does, and it also allows a new notice for the next outage.
        const NDIlib_frame_type_e type = NDIlib_recv_capture_v2(receiver, &video, &audio, &metadata, kCaptureWaitMs);
        if (type == NDIlib_frame_type_video)
        {
            lastFrame = Clock::now();
            lostNoticeGiven = false;
        }
        else if (!lostNoticeGiven && !TestDestroy() &&
                 Clock::now() - lastFrame > std::chrono::milliseconds(NdiSourceTimeoutMs))
        {
            // The receiver keeps looking for it; the operator should know why the picture stands still.
            PostLogMessage(wxString::Format("No video from %s for %u s: the camera is lost on the network.",
                                            m_name.empty() ? m_address : m_name + " (" + m_address + ")",
                                            unsigned(NdiSourceTimeoutMs / 1000)));
            lostNoticeGiven = true;
        }
        switch (type)
        {
        case NDIlib_frame_type_video:
        {
            const MyTileVideo::FrameResult result = m_pTile->TakeFrame(video, m_highBandwidth);
            // TakeFrame has copied what it needs, so the frame goes back to NDI before the result
            // is looked at; a refused frame is freed too.
            NDIlib_recv_free_video_v2(receiver, &video);
            if (result == MyTileVideo::FrameResult::kRefused)
            {
                PostLogMessage(kErrorLine);
                return ExitWith(-1);
            }
            break;
        }
        case NDIlib_frame_type_audio:
            NDIlib_recv_free_audio_v2(receiver, &audio);
            break;
        case NDIlib_frame_type_metadata:
            NDIlib_recv_free_metadata(receiver, &metadata);
            break;
        default:
            break;
        }
    }
    DebugTrace(">>>>>>>>>>>>>>>>>> Exit the receving thread\n");
    return ExitWith(0);
}

wxThread::ExitCode CNDIRcvThread::Entry()
{
    NDIlib_find_instance_t finder = nullptr;
    NDIlib_recv_instance_t receiver = nullptr;
    ExitCode code = ExitWith(0);
    try
    {
        NDIlib_find_create_t findSettings;
        findSettings.show_local_sources = true;
        finder = NDIlib_find_create_v2(&findSettings);
        if (!finder)
            return ExitWith(0);
        SetFinder(finder);
        const NDIlib_source_t* source = Search(finder);
        if (source)
        {
            NDIlib_recv_create_v3_t settings;
            settings.color_format = NDIlib_recv_color_format_RGBX_RGBA;
            // TakeFrame gets the same flag and chooses its copy routine by it, so the two must
            // agree.
            settings.bandwidth = m_highBandwidth ? NDIlib_recv_bandwidth_highest : NDIlib_recv_bandwidth_lowest;
            settings.allow_video_fields = true;
            receiver = NDIlib_recv_create_v3(&settings);
        }
        if (receiver)
        {
            // Published before connecting. The connect in turn comes before the finder is
            // destroyed, because source lies in the finder's memory.
            SetReceiver(receiver);
            NDIlib_recv_connect(receiver, source);
        }
        SetFinder(nullptr);
        NDIlib_find_destroy(finder);
        // Nulled so that the cleanup below doesn't destroy it a second time.
        finder = nullptr;
        if (receiver)
            code = Receive(receiver);
    }
    catch (...)
    {
        // No exception may leave the thread function; the handles are still released below.
        PostLogMessage(kErrorLine);
        code = ExitWith(-1);
    }
    // Still set here when an exception cut the search or the connecting short.
    if (finder)
    {
        SetFinder(nullptr);
        NDIlib_find_destroy(finder);
    }
    if (receiver)
    {
        // Taking the lock waits for a PTZ call in progress; later calls find null and send
        // nothing.
        SetReceiver(nullptr);
        NDIlib_recv_destroy(receiver);
    }
    return code;
}
