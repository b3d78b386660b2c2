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
