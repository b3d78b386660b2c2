#pragma once

#include "game/game/Box.h"
#include "game/game/Forward.h"

#include <cstddef>

namespace game
{
// Who holds which box, as views of the board's model: the boxes by position, and the scores
// counted from the model.
struct GameStatus
{
    explicit GameStatus(GameBoard* board) : mGameBoard(board) {}
    GameStatus(const GameStatus&) = delete; // its boxes point back at it
    GameStatus& operator=(const GameStatus&) = delete;

    GameBoard* const mGameBoard;

    // The boxes by column, then row (see BoxTable).
    const BoxTable& Boxes() const { return mBoxes; }

    // Box at column x, row y, both from 1.
    Box& BoxAt(int x, int y)
    {
        return mBoxes[static_cast<std::size_t>(x - 1)][static_cast<std::size_t>(y - 1)];
    }
    const Box& BoxAt(int x, int y) const
    {
        return mBoxes[static_cast<std::size_t>(x - 1)][static_cast<std::size_t>(y - 1)];
    }

    void BoxCaptured(int x, int y, Player* player);
    int GetScore(const Player* player) const;
    // Has the board report the scores (and its view draw the new captures).
    void UpdateBoard();

  private:
    friend class GameStatusFactory;

    BoxTable mBoxes;
};
} // namespace game
