#pragma once
// One window's drawable of a tile's picture: a cairo image surface laid over
// the frame store's picture pixels, made again only when the picture's memory
// or size changes and marked dirty once per new picture, so a repaint of an
// unchanged picture costs a plain blit.
#include <cstdint>

#include "Layout/Video/TileGeometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
class MyFrameStore;

class MyPictureSurface
{
public:
    MyPictureSurface() = default;
    ~MyPictureSurface();

    MyPictureSurface(const MyPictureSurface&) = delete;
    MyPictureSurface& operator=(const MyPictureSurface&) = delete;

    // Under the store owner's frame lock: paints the store's picture into rect
    // (scaled when the sizes differ). sequence is the owner's frame sequence;
    // true when it showed a picture not shown before. Nothing while the store
    // has no image.
    bool Paint(cairo_t* cr, const MyFrameStore& store, uint64_t sequence, const TileRect& rect);
    // Lets go of the surface (the picture's memory may go away).
    void Reset();

private:
    cairo_surface_t* m_surface = nullptr;
    const uint8_t* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    uint64_t m_sequence = 0;
};
