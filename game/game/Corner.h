#pragma once

#include "game/game/Forward.h"

namespace game
{
// One dot of the grid: a position, nothing more. Its image belongs to the board's view.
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

    bool Compare(const Corner& other) const { return mX == other.mX && mY == other.mY; }
};
} // namespace game
