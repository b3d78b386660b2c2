#pragma once

#include "game/game/Corner.h"
#include "game/game/Forward.h"

#include "engine/core/Geometry.h"

namespace game
{
enum class LineAlign
{
    Vertical,
    Horizontal,
};

// "Vertical" or "Horizontal": the word that the line images' file names carry.
const char* AlignName(LineAlign align);

// The segment between two neighbouring corners: where it lies. Whether it is drawn, and by
// whom, its move asks the board's model; what is drawn for it belongs to the board's view.
struct Line
{
    // "Vertical" when both corners are in one column, otherwise "Horizontal".
    Line(Corner* first, Corner* second, GameBoard* board)
        : mFirstCorner(first), mSecondCorner(second),
          Align(first->mX == second->mX ? LineAlign::Vertical : LineAlign::Horizontal), mGameBoard(board)
    {
    }

    // The upper corner first for a vertical line, the left one for a horizontal line.
    Corner* const mFirstCorner;
    Corner* const mSecondCorner;
    const LineAlign Align;
    GameBoard* const mGameBoard;
    // The board's move of this line; set once by SetMove.
    Move* GetMove() const { return mMove; }
    void SetMove(Move* move) { mMove = move; }

    bool IsBetweenCorners(const Corner& a, const Corner& b) const
    {
        return (mFirstCorner->Compare(a) && mSecondCorner->Compare(b)) ||
               (mFirstCorner->Compare(b) && mSecondCorner->Compare(a));
    }

    // Centre of the line's touch area in board units.
    engine::Point TouchAreaCentre() const;

  private:
    Move* mMove = nullptr;
};
} // namespace game
