#pragma once

#include "game/game/Forward.h"

#include <vector>

namespace game
{
// One cell of the board's status. Box (x, y) lies between corners (x, y) and (x + 1, y + 1).
// Who holds it is the board's model's answer; the box keeps none of it.
struct Box
{
    Box(int x, int y, GameStatus* status) : mX(x), mY(y), mGameStatus(status) {}

    const int mX; // column 1 ... mXCount
    const int mY; // row 1 ... mYCount
    GameStatus* const mGameStatus;

    // The box is held by `player` from now on (by neither for null).
    void Captured(Player* player);
    bool IsCaptued() const;
    Player* CapturedBy() const;
    // The box's index in the board's model.
    int Index() const;
};

// Boxes of one status by column, then row. Stored from 0: the box (x, y) is [x - 1][y - 1];
// GameStatus::BoxAt takes the 1-based position.
using BoxTable = std::vector<std::vector<Box>>;
} // namespace game
