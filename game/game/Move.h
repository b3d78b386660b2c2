#pragma once

#include "game/game/Forward.h"

namespace game
{
// One move per line. The board's real moves are renderable; speculative copies share the real
// move's line but never draw, and trying a line on them changes nothing of the board. (The
// computer's own choice answers from the board's BoardModel, with the same results.)
struct Move
{
    Move(int id, Line* line, bool renderable) : mMoveID(id), mLine(line), mRenderable(renderable) {}

    const int mMoveID; // index of its line in the board's Lines, from 1
    Line* const mLine;
    const bool mRenderable;

    bool IsUsed() const { return mUsed; }
    Player* UsedBy() const { return mUsedBy; }
    bool IsSpeculated() const { return Speculated; } // copies only: true while the copy is tried

    void Use(Player* player);
    void OnHoverIn();
    void OnHoverOut();
    void OnHighlight();
    void OnRemoveHighlight();

    // Copies only. Speculate uses the copy by `player` and runs the capture test on `status`
    // with `moves` (the list of copies that holds this one); boxes it credits stay credited
    // in `status` until its RestoreCaptures. Reset makes the copy unused again and leaves
    // every box alone.
    bool Speculate(Player* player, GameStatus& status, GameBoard& board, const MoveList& moves);
    void Reset();

  private:
    friend class MoveFactory; // DeepCopy takes over the state

    bool mUsed = false;
    Player* mUsedBy = nullptr;
    bool Speculated = false;
};
} // namespace game
