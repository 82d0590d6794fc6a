/*
 * Keeps one cairo surface over pixels that belong to the frame store and paints it into a
 * rectangle of the window. Paint lets go of the surface when the store has no picture, rebuilds it
 * when the memory or size differs, and otherwise reuses it.
 */
#include "Layout/Video/MyPictureSurface.h"

#include <cairo.h>

#include "Layout/Video/MyFrameStore.h"

MyPictureSurface::~MyPictureSurface()
{
    Reset();
}

void MyPictureSurface::Reset()
{
    // Frees only the surface: cairo does not own pixels passed to
    // cairo_image_surface_create_for_data.
    if (m_surface)
        cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    m_pixels = nullptr;
    m_width = m_height = 0;
}

bool MyPictureSurface::Paint(cairo_t* cr, const MyFrameStore& store, uint64_t sequence, const TileRect& rect)
{
    if (!store.IsReady() || store.PictureWidth() <= 0 || store.PictureHeight() <= 0)
    {
        Reset();
        return false;
    }
    bool fresh = sequence != m_sequence;
    if (!m_surface || m_pixels != store.Picture() || m_width != store.PictureWidth() ||
        m_height != store.PictureHeight())
    {
        Reset();
        m_pixels = store.Picture();
        m_width = store.PictureWidth();
        m_height = store.PictureHeight();
        // cairo only reads these pixels, and only inside the paint below.
        m_surface = cairo_image_surface_create_for_data(const_cast<uint8_t*>(m_pixels), CAIRO_FORMAT_RGB24, m_width,
                                                        m_height, int(store.PictureStride()));
        fresh = true;
    }
    else if (fresh)
    {
        // The store rewrote the same memory behind cairo's back, so cairo must drop whatever it
        // cached of the old pixels.
        cairo_surface_mark_dirty(m_surface);
    }
    m_sequence = sequence;
    if (rect.width <= 0 || rect.height <= 0)
        return fresh;

    cairo_save(cr);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(cr);
    // Translating before scaling keeps the offset in window pixels. A 1920 wide picture in a 480
    // wide rectangle is then scaled by 0.25.
    cairo_translate(cr, rect.x, rect.y);
    if (rect.width != m_width || rect.height != m_height)
        cairo_scale(cr, double(rect.width) / m_width, double(rect.height) / m_height);
    cairo_set_source_surface(cr, m_surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // A scaled picture's edge pixels stay opaque, so it covers its rectangle.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    return fresh;
}
