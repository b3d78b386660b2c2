#pragma once

namespace engine
{
struct Point
{
    double x = 0;
    double y = 0;
};

// Axis-aligned rectangle in content units: left, top, width, height.
struct Bounds
{
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool Contains(double px, double py) const
    {
        return px >= left && px <= left + width && py >= top && py <= top + height;
    }
    bool Empty() const { return width <= 0 || height <= 0; }
    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
    // Whether the two share an area (touching edges do not count).
    bool Overlaps(const Bounds& o) const
    {
        return left < o.Right() && o.left < Right() && top < o.Bottom() && o.top < Bottom();
    }
};

struct Color
{
    int r = 255;
    int g = 255;
    int b = 255;
    int a = 255;
    bool operator==(const Color&) const = default;
};
} // namespace engine
