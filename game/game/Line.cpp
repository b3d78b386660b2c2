/*
 * Gives a line's alignment as the word its image names carry, and computes the midpoint between
 * its two corners.
 */
#include "game/game/Line.h"

namespace game
{
const char* AlignName(LineAlign align)
{
    return align == LineAlign::Vertical ? "Vertical" : "Horizontal";
}

engine::Point Line::TouchAreaCentre() const
{
    const Corner first = FirstCorner();
    if (Align() == LineAlign::Vertical)
        return {first.ActualX(), first.ActualY() + SEGMENT_HEIGHT / 2};
    return {first.ActualX() + SEGMENT_WIDTH / 2, first.ActualY()};
}
} // namespace game
