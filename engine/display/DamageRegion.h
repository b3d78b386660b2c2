#pragma once

#include "engine/core/Geometry.h"

#include <cstddef>
#include <vector>

namespace engine
{
// The part of the screen a frame has to draw again: a few rectangles, in whatever units the
// caller adds them in. Rectangles that overlap, or lie so close that drawing them as one costs
// less than two passes over the display tree, are drawn as one.
class DamageRegion
{
  public:
    // At most this many rectangles are kept apart; past it the two that waste the least area
    // when joined are joined.
    static constexpr size_t MAX_RECTS = 8;

    void Add(const Bounds& area);
    // The whole of `area` (a window exposed again, a target that lost its contents).
    void AddAll(const Bounds& area);
    bool Empty() const { return mRects.empty(); }
    void Clear() { mRects.clear(); }
    // The rectangles clipped to `area`, joined as above; none when nothing of them is in it.
    std::vector<Bounds> Rects(const Bounds& area) const;

  private:
    std::vector<Bounds> mRects;
};

// Helpers for the rectangle arithmetic of damage.
Bounds UnionOf(const Bounds& a, const Bounds& b);
// The overlap of two rectangles, empty (width or height 0) when they do not meet.
Bounds IntersectionOf(const Bounds& a, const Bounds& b);
} // namespace engine
