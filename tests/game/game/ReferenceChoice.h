#pragma once

// The computer's choice as it was first written, kept beside the tests as the yardstick for
// the indexed one: speculative copies of every move and of the status, a capture test whose
// side lookups scan the list of copies, and a safe-line search that tries every reply on a
// restored status. It reads the board and never changes it. Header-only, so that the
// benchmarks can time it beside the game's own choice on the same positions.

#include "game/core/Constants.h"
#include "game/game/Box.h"
#include "game/game/Corner.h"
#include "game/game/GameBoard.h"
#include "game/game/GameStatus.h"
#include "game/game/Line.h"
#include "game/game/Move.h"
#include "game/game/Player.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace reference
{
using game::Corner;
using game::GameBoard;
using game::Move;
using game::Player;

// The speculative status: who holds each box now, and the snapshot taken when it was made.
struct Status
{
    struct Cell
    {
        bool captured = false;
        Player* by = nullptr;
    };
    std::vector<std::vector<Cell>> boxes, snapshot; // [x - 1][y - 1]

    explicit Status(const game::GameStatus& source)
    {
        boxes.resize(source.Boxes().size());
        for (size_t x = 0; x < source.Boxes().size(); ++x)
            for (const game::Box& box : source.Boxes()[x])
                boxes[x].push_back({box.IsCaptued(), box.IsCaptued() ? box.CapturedBy() : nullptr});
        snapshot = boxes;
    }
    Cell& At(int x, int y) { return boxes[static_cast<size_t>(x - 1)][static_cast<size_t>(y - 1)]; }
    void RestoreCaptures()
    {
        for (size_t x = 0; x < boxes.size(); ++x)
            for (size_t y = 0; y < boxes[x].size(); ++y)
            {
                boxes[x][y].captured = snapshot[x][y].captured;
                if (snapshot[x][y].captured)
                    boxes[x][y].by = snapshot[x][y].by;
            }
    }
};

// A speculative copy of a move: its id and line, and whether (and by whom) it is drawn.
struct Copy
{
    int mMoveID = 0;
    const game::Line* mLine = nullptr;
    bool mUsed = false;
    Player* mUsedBy = nullptr;
    bool Speculated = false;
};

inline bool IsBetweenCorners(const Copy& move, const Corner& a, const Corner& b)
{
    const game::Line& line = *move.mLine;
    return (line.mFirstCorner->Compare(a) && line.mSecondCorner->Compare(b)) ||
           (line.mFirstCorner->Compare(b) && line.mSecondCorner->Compare(a));
}

// A linear scan of the list: the first move between the two corners.
inline Copy* SearchMove(const std::vector<Copy*>& moves, const Corner& a, const Corner& b)
{
    for (Copy* move : moves)
        if (move->mLine && IsBetweenCorners(*move, a, b))
            return move;
    return nullptr;
}

inline bool AllSidesUsed(const std::vector<Copy*>& moves, const GameBoard& board,
                         std::initializer_list<std::pair<std::pair<int, int>, std::pair<int, int>>> sides)
{
    for (const auto& [a, b] : sides)
    {
        const Copy* side =
            SearchMove(moves, *board.CornerAt(a.first, a.second), *board.CornerAt(b.first, b.second));
        if (!side || !side->mUsed)
            return false;
    }
    return true;
}

inline bool CheckBoxCaptured(const Copy& move, Status& status, const GameBoard& board,
                             const std::vector<Copy*>& moves)
{
    const game::Line& line = *move.mLine;
    const int x = std::min(line.mFirstCorner->mX, line.mSecondCorner->mX);
    const int y = std::min(line.mFirstCorner->mY, line.mSecondCorner->mY);
    bool credited = false;
    const auto credit = [&](int bx, int by)
    {
        status.At(bx, by) = {true, move.mUsedBy};
        credited = true;
    };
    if (line.Align == game::LineAlign::Vertical)
    {
        if (board.HasCornerOnBoard(x - 1, y) && !status.At(x - 1, y).captured &&
            AllSidesUsed(moves, board,
                         {{{x - 1, y}, {x, y}}, {{x - 1, y}, {x - 1, y + 1}}, {{x - 1, y + 1}, {x, y + 1}}}))
            credit(x - 1, y);
        if (board.HasCornerOnBoard(x + 1, y) && !status.At(x, y).captured &&
            AllSidesUsed(moves, board,
                         {{{x, y}, {x + 1, y}}, {{x + 1, y}, {x + 1, y + 1}}, {{x, y + 1}, {x + 1, y + 1}}}))
            credit(x, y);
    }
    else
    {
        if (board.HasCornerOnBoard(x, y - 1) && !status.At(x, y - 1).captured &&
            AllSidesUsed(moves, board,
                         {{{x, y}, {x, y - 1}}, {{x, y - 1}, {x + 1, y - 1}}, {{x + 1, y - 1}, {x + 1, y}}}))
            credit(x, y - 1);
        if (board.HasCornerOnBoard(x, y + 1) && !status.At(x, y).captured &&
            AllSidesUsed(moves, board,
                         {{{x, y}, {x, y + 1}}, {{x, y + 1}, {x + 1, y + 1}}, {{x + 1, y}, {x + 1, y + 1}}}))
            credit(x, y);
    }
    return credited;
}

inline bool Speculate(Copy& copy, Player* player, Status& status, const GameBoard& board,
                      const std::vector<Copy*>& copies)
{
    copy.mUsed = true;
    copy.mUsedBy = player;
    copy.Speculated = true;
    return CheckBoxCaptured(copy, status, board, copies);
}

inline void Reset(Copy& copy)
{
    copy.mUsed = false;
    copy.mUsedBy = nullptr;
    copy.Speculated = false;
}

// The choice of `computer` for its board as it is, drawing from the board's RandomInt and
// SearchOrder exactly as the game's first version did.
inline Move* ChooseMove(Player& computer)
{
    GameBoard& board = *computer.mGameBoard;
    const auto pick = [&board](const auto& moves)
    { return moves[static_cast<size_t>(board.RandomInt(1, static_cast<int>(moves.size())) - 1)]; };
    const auto byId = [](const std::vector<Move*>& moves, int id)
    {
        auto it = std::find_if(moves.begin(), moves.end(), [id](const Move* m) { return m->mMoveID == id; });
        return it == moves.end() ? nullptr : *it;
    };

    std::vector<Move*> available;
    for (Move* move : board.Moves())
        if (!move->IsUsed())
            available.push_back(move);
    if (available.empty())
        return nullptr;
    if (computer.mDifficulty == game::DIFFICULTY_EASY)
        return pick(available);

    Status status(*board.GameStatus());
    std::vector<Copy> storage;
    storage.reserve(board.Moves().size());
    for (const Move* move : board.Moves())
        storage.push_back({move->mMoveID, move->mLine, move->IsUsed(), move->UsedBy(), false});
    std::vector<Copy*> copies;
    for (Copy& copy : storage)
        copies.push_back(&copy);

    std::vector<Copy*> capturing;
    for (Copy* copy : copies)
    {
        if (copy->mUsed)
            continue;
        if (Speculate(*copy, &computer, status, board, copies))
            capturing.push_back(copy);
        Reset(*copy);
    }
    if (!capturing.empty())
        return byId(available, pick(capturing)->mMoveID);
    if (computer.mDifficulty == game::DIFFICULTY_NORMAL)
        return pick(available);

    const std::vector<int> order = board.SearchOrder(static_cast<int>(copies.size()));
    for (int id : order)
    {
        Copy* candidate = copies[static_cast<size_t>(id - 1)];
        if (candidate->mUsed)
            continue;
        Speculate(*candidate, &computer, status, board, copies);
        bool safe = true;
        for (Copy* reply : copies)
        {
            if (reply->mUsed)
                continue;
            status.RestoreCaptures();
            const bool captures = Speculate(*reply, computer.Opponent(), status, board, copies);
            Reset(*reply);
            if (captures)
            {
                safe = false;
                break;
            }
        }
        Reset(*candidate);
        if (safe)
            return byId(available, candidate->mMoveID);
    }
    return pick(available);
}
} // namespace reference
