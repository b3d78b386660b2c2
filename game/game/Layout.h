#pragma once

namespace game
{
// Where the board lies in board units, before its view is scaled to fit its container:
// corner (1, 1) at the origin, columns to the right and rows down.
constexpr double SEGMENT_WIDTH = 140;  // between neighbouring corners, across
constexpr double SEGMENT_HEIGHT = 152; // between neighbouring corners, down
// What fitting into the container takes off its height (content units): the room above the
// top row of dots and below the bottom one.
constexpr double BOARD_FIT_MARGIN = 44;
constexpr double BOX_WIDTH = 110; // captured box image
constexpr double BOX_HEIGHT = 122;
constexpr double CORNER_WIDTH = 32;  // thickness across a vertical line's touch area, less 20
constexpr double CORNER_HEIGHT = 32; // thickness across a horizontal line's touch area, less 20

// Position of corner column x and corner row y, both from 1.
constexpr double CornerX(int x)
{
    return (x - 1) * SEGMENT_WIDTH;
}
constexpr double CornerY(int y)
{
    return (y - 1) * SEGMENT_HEIGHT;
}
} // namespace game
