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
    Box(int x, int y, GameStatus* status) : mX(x), mY(y), mGameStatus(status) {}

    const int mX; // column 1 ... mXCount
    const int mY; // row 1 ... mYCount
    GameStatus* const mGameStatus;

    void Captured(Player* player);
    bool IsCaptued() const { return mCaptured; }
    Player* CapturedBy() const { return mCapturedBy; }
    bool IsRendered() const { return mRendered; }
    // The box's image in Layer1, once drawn.
    engine::Image* Display() const { return mDisplay; }
    // Draws the captured box once, and only for the board's real status.
    void Render();

  private:
    friend struct GameStatus; // RestoreCaptures puts a copy's boxes back to its snapshot

    bool mCaptured = false;
    Player* mCapturedBy = nullptr;
    bool mRendered = false;
    engine::Image* mDisplay = nullptr;
};

// Boxes of one status by column, then row. Stored from 0: the box (x, y) is [x - 1][y - 1];
// GameStatus::BoxAt takes the 1-based position.
using BoxTable = std::vector<std::vector<Box>>;
} // namespace game
