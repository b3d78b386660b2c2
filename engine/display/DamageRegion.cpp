#include "engine/display/DamageRegion.h"

#include <algorithm>
#include <limits>

namespace engine
{
namespace
{
double Area(const Bounds& b)
{
    return b.Empty() ? 0 : b.width * b.height;
}

bool Overlap(const Bounds& a, const Bounds& b)
{
    return a.left <= b.left + b.width && b.left <= a.left + a.width && a.top <= b.top + b.height &&
           b.top <= a.top + a.height;
}
} // namespace

Bounds UnionOf(const Bounds& a, const Bounds& b)
{
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    const double l = std::min(a.left, b.left), t = std::min(a.top, b.top);
    const double r = std::max(a.left + a.width, b.left + b.width);
    const double bt = std::max(a.top + a.height, b.top + b.height);
    return Bounds{l, t, r - l, bt - t};
}

Bounds IntersectionOf(const Bounds& a, const Bounds& b)
{
    const double l = std::max(a.left, b.left), t = std::max(a.top, b.top);
    const double r = std::min(a.left + a.width, b.left + b.width);
    const double bt = std::min(a.top + a.height, b.top + b.height);
    if (r <= l || bt <= t)
        return Bounds{};
    return Bounds{l, t, r - l, bt - t};
}

void DamageRegion::Add(const Bounds& area)
{
    if (area.Empty())
        return;
    // Inside a rectangle already there: nothing new. This keeps the list short while the same
    // small object changes many times between two frames (headless runs draw no frames).
    for (const Bounds& r : mRects)
        if (area.left >= r.left && area.top >= r.top && area.left + area.width <= r.left + r.width &&
            area.top + area.height <= r.top + r.height)
            return;
    mRects.push_back(area);
    if (mRects.size() > 4 * MAX_RECTS)
    {
        Bounds all;
        for (const Bounds& r : mRects)
            all = UnionOf(all, r);
        mRects.assign(1, all);
    }
}

void DamageRegion::AddAll(const Bounds& area)
{
    mRects.assign(1, area);
}

std::vector<Bounds> DamageRegion::Rects(const Bounds& area) const
{
    std::vector<Bounds> rects;
    for (const Bounds& r : mRects)
    {
        const Bounds c = IntersectionOf(r, area);
        if (!c.Empty())
            rects.push_back(c);
    }
    // Join overlapping rectangles until none overlap, and pairs that waste little when
    // joined; then the cheapest pairs while there are too many. Each pass over the tree
    // costs about as much as drawing this much area.
    const double passCost = Area(area) / 64;
    for (;;)
    {
        double best = std::numeric_limits<double>::infinity();
        size_t bi = 0, bj = 0;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
            {
                const double waste = Overlap(rects[i], rects[j]) ? 0
                                                                 : Area(UnionOf(rects[i], rects[j])) -
                                                                       Area(rects[i]) - Area(rects[j]);
                if (waste < best)
                {
                    best = waste;
                    bi = i;
                    bj = j;
                }
            }
        if (rects.size() < 2 || (best > passCost && rects.size() <= MAX_RECTS))
            break;
        rects[bi] = UnionOf(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    return rects;
}
} // namespace engine
