/*
 * Draws a tile's picture through the DC's graphics context, or through a temporary one that lives
 * until the paint is over.
 */
#include "Layout/Video/PaintContext.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include "Layout/Video/MyTileVideo.h"

wxGraphicsContext* PaintGraphicsContext(wxDC& dc, std::unique_ptr<wxGraphicsContext>& owned)
{
    if (wxGraphicsContext* own = dc.GetGraphicsContext())
        return own;
    owned.reset(wxGraphicsContext::CreateFromUnknownDC(dc));
    return owned.get();
}

void PaintWithFrames(wxDC& dc, MyTileVideo& video, const std::function<void(wxGraphicsContext& gc)>& paint)
{
    std::unique_ptr<wxGraphicsContext> owned;
    wxGraphicsContext* gc = PaintGraphicsContext(dc, owned);
    if (!gc)
        return;
    // Held until paint returns, so the receive thread cannot overwrite the picture while it is
    // being drawn.
    wxCriticalSectionLocker hold(video.FrameLock());
    if (video.Frames().IsReady())
        paint(*gc);
}
