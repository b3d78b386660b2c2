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
    int mX = 0; // column, from 1
    int mY = 0; // row, from 1
    GameBoard* mGameBoard = nullptr;
    double mActualX = 0; // board units; corner (1, 1) is the origin
    double mActualY = 0;
    engine::Image* mDisplay = nullptr; // the dot in Layer3; null on a board without presentation

    bool Compare(const Corner& other) const { return mX == other.mX && mY == other.mY; }
};
} // namespace game
