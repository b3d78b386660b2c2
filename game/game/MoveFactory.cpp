#include "game/game/MoveFactory.h"

#include "game/game/Corner.h"
#include "game/game/GameBoard.h"
#include "game/game/Line.h"

#include <algorithm>

QUILLO_SINGLETON_IMPL(game::MoveFactory)

namespace game
{
std::unique_ptr<Move> MoveFactory::Create(int id, Line* line, GameBoard* board)
{
    return std::make_unique<Move>(id, line, board);
}

MoveList MoveFactory::GetAvailableMoves(const MoveList& moves)
{
    MoveList available;
    std::copy_if(moves.begin(), moves.end(), std::back_inserter(available),
                 [](const Move* m) { return !m->IsUsed(); });
    return available;
}

Move* MoveFactory::GetMoveByMoveID(const MoveList& moves, int id)
{
    auto it = std::find_if(moves.begin(), moves.end(), [id](const Move* m) { return m->mMoveID == id; });
    return it == moves.end() ? nullptr : *it;
}

Move* MoveFactory::SearchMove(const MoveList& moves, const Corner& a, const Corner& b)
{
    // The board's own list is in id order and holds each line once, so the move at the line's
    // id is the one asked for; a shorter or reordered list is scanned.
    if (a.mGameBoard)
    {
        const int id = a.mGameBoard->Model().LineBetween(a.mX, a.mY, b.mX, b.mY);
        if (id >= 1 && static_cast<size_t>(id) <= moves.size())
        {
            Move* move = moves[static_cast<size_t>(id - 1)];
            if (move->mLine && move->mLine->IsBetweenCorners(a, b))
                return move;
        }
    }
    auto it = std::find_if(moves.begin(), moves.end(),
                           [&](const Move* m) { return m->mLine && m->mLine->IsBetweenCorners(a, b); });
    return it == moves.end() ? nullptr : *it;
}
} // namespace game
