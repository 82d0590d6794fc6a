/*
 * Fits a picture into a tile without distorting it and places the PTZ overlay around the tile's
 * centre. Calc runs Fit first and derives the overlay from the tile size and the shrink factor, so
 * a failed Fit leaves the old layout standing.
 */
#include "Layout/Video/MyTileLayout.h"

#include <cstdint>

bool MyTileLayout::Fit(int cw, int ch, int vw, int vh, TileRect* rect, float* scale)
{
    if (cw <= 0 || ch <= 0 || vw <= 0 || vh <= 0)
        return false;
    // 64 bits: a picture of 8192 lines in a wide window overflows 32.
    const uint64_t ucw = uint64_t(cw), uch = uint64_t(ch), uvw = uint64_t(vw), uvh = uint64_t(vh);
    float s = 1.0f;
    int width, height;
    // The picture first fills the tile's longer side; if the other side then comes out too long,
    // both shrink by s. A picture of 400 x 300 in a tile of 800 x 300 gives h = 600, s = 0.5 and a
    // rectangle of 400 x 300 at x = 200.
    if (cw > ch)
    {
        const uint64_t h = uvh * ucw / uvw;
        if (uch < h)
        {
            s = float(ch) / float(h);
            width = int(float(cw) * s);
            height = int(float(h) * s);
        }
        else
        {
            width = cw;
            height = int(h);
        }
    }
    else
    {
        const uint64_t w = uvw * uch / uvh;
        if (ucw < w)
        {
            s = float(cw) / float(w);
            width = int(float(w) * s);
            height = int(float(ch) * s);
        }
        else
        {
            width = int(w);
            height = ch;
        }
    }
    rect->x = int(double(cw - width) * 0.5);
    rect->y = int(double(ch - height) * 0.5);
    rect->width = width;
    rect->height = height;
    *scale = s;
    return true;
}

bool MyTileLayout::Calc(int cw, int ch, int vw, int vh)
{
    TileRect picture;
    float s = 1.0f;
    if (!Fit(cw, ch, vw, vh, &picture, &s))
        return false;
    m_videoRect = picture;

    m_ringCenter = {cw / 2, ch / 2};
    m_joyKnob = m_ringCenter;
    const int r = int(48.0f * s);
    m_ringRadius = r;

    m_zoomBar = {m_ringCenter.x + r + 16, m_ringCenter.y - r, (2 * r) / 4, 2 * r};
    m_zoomKnob = {m_zoomBar.x + m_zoomBar.width / 2, m_zoomBar.y + r};
    m_zoomKnobSize = m_zoomBar.width - 2;

    // This width makes the focus bar end flush with the zoom bar: with r = 24 and the centre at x
    // = 400 it runs from 376 to 452, and the zoom bar from 440 to 452.
    const int focusWidth = (2 * r) / 4 + 2 * r + 16;
    m_focusBar = {m_ringCenter.x - r, m_ringCenter.y + r + 16, focusWidth, focusWidth / 5};
    m_focusKnob = {m_focusBar.x + m_focusBar.width / 2, m_focusBar.y + m_focusBar.height / 2};
    m_focusKnobSize = m_focusBar.height - 2;

    // Divided by s, so the offsets grow as the picture shrinks: s = 0.5 gives 60 and 30.
    m_textBase = int(30.0f / s);
    m_textStep = int(15.0f / s);
    return true;
}

void MyTileLayout::Clear()
{
    m_videoRect.x = 0;
    m_videoRect.y = 0;
    m_ringCenter = {};
    m_ringRadius = 0;
    m_joyKnob = {};
    m_zoomKnob = {};
    m_zoomKnobSize = 0;
    m_textBase = 0;
    m_textStep = 0;
}
