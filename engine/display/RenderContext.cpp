/*
 * Maps a rectangle through a transform by its two opposite corners.
 */
#include "engine/display/RenderContext.h"

#include <algorithm>

namespace engine
{
Bounds Transform::Apply(const Bounds& b) const
{
    const Point a = Apply(b.left, b.top);
    const Point c = Apply(b.left + b.width, b.top + b.height);
    // Under sx -1, x 10 and 30 become -10 and -30: left -30, width 20.
    const double l = std::min(a.x, c.x);
    const double t = std::min(a.y, c.y);
    return Bounds{l, t, std::max(a.x, c.x) - l, std::max(a.y, c.y) - t};
}
} // namespace engine
