#pragma once
// Plain pixel geometry of a tile, free of any window code so the layout and
// the overlay arithmetic can be tested without a display.

struct TilePoint
{
    int x = 0;
    int y = 0;

    bool operator==(const TilePoint& o) const { return x == o.x && y == o.y; }
};

struct TileRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    bool operator==(const TileRect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};
