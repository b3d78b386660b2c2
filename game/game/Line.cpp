/*
 * Names a line's direction and finds the middle of its touch area, half a segment from the first
 * corner along the line.
 */
#include "game/game/Line.h"

#include "game/game/GameBoard.h"

namespace game
{
const char* AlignName(LineAlign align)
{
    return align == LineAlign::Vertical ? "Vertical" : "Horizontal";
}

engine::Point Line::TouchAreaCentre() const
{
    if (Align == LineAlign::Vertical)
        return {mFirstCorner->mActualX, mFirstCorner->mActualY + SEGMENT_HEIGHT / 2};
    return {mFirstCorner->mActualX + SEGMENT_WIDTH / 2, mFirstCorner->mActualY};
}
} // namespace game
