#pragma once
// The least a program can do to show NDI video on this toolkit, the yardstick
// the program is measured against: a bare top-level frame with one plain child
// window per source, each fed by a thread of its own that receives on the same
// runtime, converts and scales the frame with the same frame store, and
// queues one notice; the window then paints the picture at once from a cairo image
// surface. No grid, no overlay, no timers.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/frame.h>
#include <wx/window.h>

#include "Layout/Video/MyFrameStore.h"

typedef struct _cairo_surface cairo_surface_t;

class ReferenceTile : public wxWindow
{
public:
    ReferenceTile(wxWindow* parent, const wxPoint& pos, const wxSize& size, const std::string& url);
    ~ReferenceTile() override;

    uint64_t Received() const { return m_received; }
    uint64_t Painted() const { return m_paints; }

private:
    void Receive();
    void OnPaint(wxPaintEvent& event);

    const std::string m_url;
    std::mutex m_lock;
    MyFrameStore m_frames;
    uint64_t m_sequence = 0;
    uint64_t m_painted = 0;
    uint64_t m_paints = 0;
    cairo_surface_t* m_surface = nullptr;
    std::atomic<bool> m_noticePending{false};
    std::atomic<bool> m_quit{false};
    std::atomic<uint64_t> m_received{0};
    std::thread m_thread;
};

class ReferenceViewer : public wxFrame
{
public:
    // One tile per picture rectangle (frame coordinates), each showing one URL.
    ReferenceViewer(const wxPoint& pos, const wxSize& size, const std::vector<wxRect>& pictures,
                    const std::vector<std::string>& urls);

    std::vector<ReferenceTile*> m_tiles;
};
