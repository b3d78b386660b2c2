#pragma once

#include "game/game/Forward.h"

namespace engine
{
class Image;
}

namespace game
{
// One dot of the grid.
struct Corner
{
    Corner(int x, int y, GameBoard* board, double actualX, double actualY)
        : mX(x), mY(y), mGameBoard(board), mActualX(actualX), mActualY(actualY)
    {
    }

    const int mX; // column, from 1
    const int mY; // row, from 1
    GameBoard* const mGameBoard;
    const double mActualX; // board units; corner (1, 1) is the origin
    const double mActualY;
    // The dot in Layer3; null on a board without presentation.
    engine::Image* Display() const { return mDisplay; }

    bool Compare(const Corner& other) const { return mX == other.mX && mY == other.mY; }

  private:
    friend class CornerFactory; // draws the dot when it makes the corner

    engine::Image* mDisplay = nullptr;
};
} // namespace game
