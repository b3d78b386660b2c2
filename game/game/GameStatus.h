#pragma once

#include "game/game/Box.h"
#include "game/game/Forward.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace game
{
// What a speculative status remembers of one box position as it was when the copy was made.
struct CaptureSnapshot
{
    bool Captured = false;
    Player* CapturedBy = nullptr;
};

// Who holds which box: the board's real status, or a speculative copy to try moves on. Scores
// are not stored; they are counted from the boxes. Captures on the real status are also
// recorded in the board's BoardModel.
struct GameStatus
{
    GameStatus(GameBoard* board, bool logical) : mGameBoard(board), mLogical(logical) {}
    GameStatus(const GameStatus&) = delete; // its boxes point back at it
    GameStatus& operator=(const GameStatus&) = delete;

    GameBoard* const mGameBoard;
    const bool mLogical; // true for a speculative copy: nothing of it is drawn or scored on screen

    // The boxes by column, then row (see BoxTable).
    const BoxTable& Boxes() const { return mBoxes; }
    // Copies only, indexed like Boxes(): each box as it was when the copy was made.
    const std::vector<std::vector<CaptureSnapshot>>& CaptureState() const { return mCaptureState; }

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
    // Has the board draw its new captures and report the scores.
    void UpdateBoard();
    // Draws the captured boxes not drawn yet (each draws itself once, real status only).
    void RenderCapturedBoxes();
    // Copies only: back to the captures of the moment the copy was made. Only the boxes
    // captured since then are touched; every other box still is as the snapshot has it.
    void RestoreCaptures();
    // Called by a box of this status when it is captured: a copy notes it for
    // RestoreCaptures, the real status tells its board's model.
    void OnBoxCaptured(const Box& box);
    // Copies only: the snapshot is the start; what was captured to make the copy is no change.
    void ForgetChanges() { mChanged.clear(); }

  private:
    friend class GameStatusFactory;

    BoxTable mBoxes;
    std::vector<std::vector<CaptureSnapshot>> mCaptureState;
    std::vector<std::pair<int, int>> mChanged; // copies only: boxes (x, y) captured since the snapshot
};
} // namespace game
