#pragma once

#include "game/game/Forward.h"

#include <vector>

namespace engine
{
class Image;
}

namespace game
{
// One cell of a status. Box (x, y) lies between corners (x, y) and (x + 1, y + 1).
struct Box
{
    int mX = 0; // column 1 ... mXCount
    int mY = 0; // row 1 ... mYCount
    bool mCaptured = false;
    Player* mCapturedBy = nullptr;
    bool mRendered = false;
    GameStatus* mGameStatus = nullptr;
    engine::Image* mDisplay = nullptr; // Layer1, once drawn

    void Captured(Player* player);
    bool IsCaptued() const { return mCaptured; }
    // Draws the captured box once, and only for the board's real status.
    void Render();
};

// Boxes of one status by column, then row. Stored from 0: the box (x, y) is [x - 1][y - 1];
// GameStatus::BoxAt takes the 1-based position.
using BoxTable = std::vector<std::vector<Box>>;
} // namespace game
