/*
 * Each tile's receive thread converts frames into the tile's frame store under m_lock, then queues
 * a repaint for the GUI thread, whose paint handler draws that same store through a cairo surface.
 * The lock also covers m_sequence, which tells the paint handler whether the pixels changed since
 * it last drew. The thread starts at the end of the tile's construction and is joined in its
 * destructor, and the viewer only places the tiles.
 */
#include "ReferenceViewer.h"

#include <cairo.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>

#include "Platform/Ndi/NdiRuntime.h"

ReferenceTile::ReferenceTile(wxWindow* parent, const wxPoint& pos, const wxSize& size, const std::string& url)
    : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_NONE), m_url(url)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ReferenceTile::OnPaint, this);
    // Set before the thread starts, so the first Setup and conversion already find the drawn size.
    m_frames.SetPictureTarget(size.x, size.y);
    m_thread = std::thread([this] { Receive(); });
}

ReferenceTile::~ReferenceTile()
{
    // The flag must precede the join. Each capture call waits at most 100 ms, so the loop soon
    // sees it. The surface goes last because it points into m_frames.
    m_quit = true;
    m_thread.join();
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

void ReferenceTile::Receive()
{
    NDIlib_recv_create_v3_t settings;
    settings.color_format = NDIlib_recv_color_format_RGBX_RGBA;
    settings.bandwidth = NDIlib_recv_bandwidth_highest;
    NDIlib_recv_instance_t receiver = NDIlib_recv_create_v3(&settings);
    if (!receiver)
        return;
    NDIlib_source_t source;
    source.p_ndi_name = m_url.c_str();
    source.p_url_address = m_url.c_str();
    NDIlib_recv_connect(receiver, &source);
    while (!m_quit)
    {
        NDIlib_video_frame_v2_t video;
        if (NDIlib_recv_capture_v2(receiver, &video, nullptr, nullptr, 100) != NDIlib_frame_type_video)
            continue;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (!m_frames.IsReady())
                m_frames.Setup(video.xres, video.yres);
            // The store keeps the size of the first frame. After 1920x1080, a 1280x720 frame would
            // count as received but leave the picture and m_sequence untouched.
            if (video.xres == m_frames.ImageWidth() && video.yres == m_frames.ImageHeight())
            {
                m_frames.CopyFullFrame(video.p_data, size_t(video.xres) * 4);
                ++m_sequence;
            }
        }
        NDIlib_recv_free_video_v2(receiver, &video);
        ++m_received;
        // If three frames arrive before the GUI thread gets to run, only the first queues a
        // notice, and that one paint shows the newest.
        if (!m_noticePending.exchange(true))
            CallAfter([this] {
                // Cleared before painting, so a frame that arrives during the paint can queue the
                // next notice.
                m_noticePending = false;
                Refresh(false);
                Update();
            });
    }
    NDIlib_recv_destroy(receiver);
}

void ReferenceTile::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    std::lock_guard<std::mutex> hold(m_lock);
    if (!gc || !m_frames.IsReady())
        return;
    // The surface wraps the store's pixels without copying them, so one surface serves every
    // paint. After new pixels cairo must be told, or it may draw a cached copy.
    if (!m_surface)
        m_surface = cairo_image_surface_create_for_data(const_cast<uint8_t*>(m_frames.Picture()), CAIRO_FORMAT_RGB24,
                                                        m_frames.PictureWidth(), m_frames.PictureHeight(),
                                                        int(m_frames.PictureStride()));
    else if (m_painted != m_sequence)
        cairo_surface_mark_dirty(m_surface);
    m_painted = m_sequence;
    ++m_paints;
    auto* cr = static_cast<cairo_t*>(gc->GetNativeContext());
    cairo_set_source_surface(cr, m_surface, 0, 0);
    cairo_paint(cr);
}

ReferenceViewer::ReferenceViewer(const wxPoint& pos, const wxSize& size, const std::vector<wxRect>& pictures,
                                 const std::vector<std::string>& urls)
    : wxFrame(nullptr, wxID_ANY, "reference viewer", pos, size, wxBORDER_NONE)
{
    SetBackgroundColour(*wxBLACK);
    // The tiles keep their places: a frame would stretch a single child over itself.
    Bind(wxEVT_SIZE, [](wxSizeEvent&) {});
    for (size_t i = 0; i < pictures.size() && i < urls.size(); ++i)
        m_tiles.push_back(new ReferenceTile(this, pictures[i].GetPosition(), pictures[i].GetSize(), urls[i]));
}
