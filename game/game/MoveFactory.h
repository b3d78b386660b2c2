#pragma once

#include "game/game/Forward.h"
#include "game/game/Move.h"
#include "game/core/Singleton.h"

#include <memory>
#include <vector>

namespace game
{
// Speculative copies of a whole list of moves. Moves[i] is the copy of the source's i-th
// move; the copies live in Storage, which is never resized after it is filled, so the
// pointers stay valid for as long as the record does (moving the record keeps them too).
struct MoveCopies
{
    std::vector<Move> Storage;
    MoveList Moves;
};

class MoveFactory
{
    QUILLO_SINGLETON(MoveFactory)
  public:
    std::unique_ptr<Move> Create(int id, Line* line);
    std::unique_ptr<Move> CreateInternal(int id, Line* line, bool renderable);
    // Same id, line, mUsed and mUsedBy; not renderable, not speculated.
    Move DeepCopy(const Move& move);
    MoveCopies DeepCopyMoves(const MoveList& moves);

    MoveList GetAvailableMoves(const MoveList& moves);
    Move* GetMoveByMoveID(const MoveList& moves, int id);
    // The first move of the list whose line joins a and b, in either order. A list in id order
    // that holds each line once (the board's moves, their copies) answers by index; any other
    // list is scanned.
    Move* SearchMove(const MoveList& moves, const Corner& a, const Corner& b);

    // Run right after `move` was marked used: credits to its mUsedBy every box beside the
    // line whose other three sides are used in `moves`. A real status gets one UpdateBoard
    // after both boxes have been handled. True when at least one box was credited.
    bool CheckBoxCaptured(Move& move, GameStatus& status, GameBoard& board, const MoveList& moves);
};
} // namespace game
