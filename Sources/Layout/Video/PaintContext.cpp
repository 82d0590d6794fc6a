#include "Layout/Video/PaintContext.h"

#include <wx/dc.h>
#include <wx/graphics.h>

wxGraphicsContext* PaintGraphicsContext(wxDC& dc, std::unique_ptr<wxGraphicsContext>& owned)
{
    if (wxGraphicsContext* own = dc.GetGraphicsContext())
        return own;
    owned.reset(wxGraphicsContext::CreateFromUnknownDC(dc));
    return owned.get();
}
