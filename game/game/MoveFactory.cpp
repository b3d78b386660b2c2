#include "game/game/MoveFactory.h"

#include "game/game/Box.h"
#include "game/game/Corner.h"
#include "game/game/GameBoard.h"
#include "game/game/GameStatus.h"
#include "game/game/Line.h"

#include <algorithm>

QUILLO_SINGLETON_IMPL(game::MoveFactory)

namespace game
{
namespace
{
// Whether every side of a box, given as corner pairs in lookup order, is used. The lookups
// stop at the first side that is not.
bool AllSidesUsed(const MoveList& moves, const GameBoard& board,
                  std::initializer_list<std::pair<std::pair<int, int>, std::pair<int, int>>> sides)
{
    for (const auto& [a, b] : sides)
    {
        const Move* side = MoveFactory::Get().SearchMove(moves, *board.CornerAt(a.first, a.second),
                                                         *board.CornerAt(b.first, b.second));
        if (!side || !side->IsUsed())
            return false;
    }
    return true;
}
} // namespace

std::unique_ptr<Move> MoveFactory::Create(int id, Line* line)
{
    return CreateInternal(id, line, true);
}

std::unique_ptr<Move> MoveFactory::CreateInternal(int id, Line* line, bool renderable)
{
    return std::make_unique<Move>(id, line, renderable);
}

Move MoveFactory::DeepCopy(const Move& move)
{
    Move copy(move.mMoveID, move.mLine, false);
    copy.mUsed = move.mUsed;
    copy.mUsedBy = move.mUsedBy;
    return copy;
}

MoveCopies MoveFactory::DeepCopyMoves(const MoveList& moves)
{
    MoveCopies copies;
    copies.Storage.reserve(moves.size());
    for (const Move* move : moves)
        copies.Storage.push_back(DeepCopy(*move));
    copies.Moves.reserve(moves.size());
    for (Move& copy : copies.Storage)
        copies.Moves.push_back(&copy);
    return copies;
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
    // Every list a board makes (its moves, their copies) is in id order and holds each line
    // once, so the move at the line's id is the one asked for; a shorter or reordered list is
    // scanned.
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

bool MoveFactory::CheckBoxCaptured(Move& move, GameStatus& status, GameBoard& board, const MoveList& moves)
{
    const Line& line = *move.mLine;
    // The upper corner of a vertical line, the left corner of a horizontal one.
    const int x = std::min(line.mFirstCorner->mX, line.mSecondCorner->mX);
    const int y = std::min(line.mFirstCorner->mY, line.mSecondCorner->mY);
    Player* mover = move.UsedBy();
    bool credited = false;

    if (line.Align == LineAlign::Vertical)
    {
        const bool left = board.HasCornerOnBoard(x - 1, y) && !status.BoxAt(x - 1, y).IsCaptued();
        const bool right = board.HasCornerOnBoard(x + 1, y) && !status.BoxAt(x, y).IsCaptued();
        if (left &&
            AllSidesUsed(moves, board,
                         {{{x - 1, y}, {x, y}}, {{x - 1, y}, {x - 1, y + 1}}, {{x - 1, y + 1}, {x, y + 1}}}))
        {
            status.BoxCaptured(x - 1, y, mover);
            credited = true;
        }
        if (right &&
            AllSidesUsed(moves, board,
                         {{{x, y}, {x + 1, y}}, {{x + 1, y}, {x + 1, y + 1}}, {{x, y + 1}, {x + 1, y + 1}}}))
        {
            status.BoxCaptured(x, y, mover);
            credited = true;
        }
    }
    else
    {
        const bool upper = board.HasCornerOnBoard(x, y - 1) && !status.BoxAt(x, y - 1).IsCaptued();
        const bool lower = board.HasCornerOnBoard(x, y + 1) && !status.BoxAt(x, y).IsCaptued();
        if (upper &&
            AllSidesUsed(moves, board,
                         {{{x, y}, {x, y - 1}}, {{x, y - 1}, {x + 1, y - 1}}, {{x + 1, y - 1}, {x + 1, y}}}))
        {
            status.BoxCaptured(x, y - 1, mover);
            credited = true;
        }
        if (lower &&
            AllSidesUsed(moves, board,
                         {{{x, y}, {x, y + 1}}, {{x, y + 1}, {x + 1, y + 1}}, {{x + 1, y}, {x + 1, y + 1}}}))
        {
            status.BoxCaptured(x, y, mover);
            credited = true;
        }
    }

    if (credited && !status.mLogical)
        status.UpdateBoard();
    return credited;
}
} // namespace game
