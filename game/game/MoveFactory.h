#pragma once

#include "game/core/Singleton.h"
#include "game/game/Forward.h"
#include "game/game/Move.h"

#include <memory>

namespace game
{
class MoveFactory
{
    QUILLO_SINGLETON(MoveFactory)
  public:
    std::unique_ptr<Move> Create(int id, Line* line, GameBoard* board);

    MoveList GetAvailableMoves(const MoveList& moves);
    Move* GetMoveByMoveID(const MoveList& moves, int id);
    // The first move of the list whose line joins a and b, in either order. A list in id order
    // that holds each line once (the board's moves) answers by index; any other list is scanned.
    Move* SearchMove(const MoveList& moves, const Corner& a, const Corner& b);
};
} // namespace game
