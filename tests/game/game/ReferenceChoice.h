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
#include "game/game/Line.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace reference
{
using game::Corner;
using game::GameBoard;
using game::Seat;

// The speculative status: who holds each box now, and the snapshot taken when it was made.
struct Status
{
    struct Cell
    {
        bool captured = false;
        Seat by = Seat::Nobody;
    };
    std::vector<std::vector<Cell>> boxes, snapshot; // [x - 1][y - 1]

    explicit Status(const game::BoardModel& model)
    {
        boxes.resize(static_cast<size_t>(model.XCount()));
        for (int x = 1; x <= model.XCount(); ++x)
            for (int y = 1; y <= model.YCount(); ++y)
            {
                const game::Box box(model, model.BoxIndex(x, y));
                boxes[static_cast<size_t>(x - 1)].push_back(
                    {box.IsCaptured(), box.IsCaptured() ? box.CapturedBy() : Seat::Nobody});
            }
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
    game::Line mLine;
    bool mUsed = false;
    Seat mUsedBy = Seat::Nobody;
    bool Speculated = false;
};

inline bool IsBetweenCorners(const Copy& move, const Corner& a, const Corner& b)
{
    const game::Line& line = move.mLine;
    return (line.FirstCorner().Compare(a) && line.SecondCorner().Compare(b)) ||
           (line.FirstCorner().Compare(b) && line.SecondCorner().Compare(a));
}

// A linear scan of the list: the first move between the two corners.
inline Copy* SearchMove(const std::vector<Copy*>& moves, const Corner& a, const Corner& b)
{
    for (Copy* move : moves)
        if (IsBetweenCorners(*move, a, b))
            return move;
    return nullptr;
}

inline bool AllSidesUsed(const std::vector<Copy*>& moves, const GameBoard& board,
                         std::initializer_list<std::pair<std::pair<int, int>, std::pair<int, int>>> sides)
{
    for (const auto& [a, b] : sides)
    {
        const Copy* side = SearchMove(moves, Corner(board.Model(), a.first, a.second),
                                      Corner(board.Model(), b.first, b.second));
        if (!side || !side->mUsed)
            return false;
    }
    return true;
}

inline bool CheckBoxCaptured(const Copy& move, Status& status, const GameBoard& board,
                             const std::vector<Copy*>& moves)
{
    const game::Line& line = move.mLine;
    const int x = std::min(line.FirstCorner().X(), line.SecondCorner().X());
    const int y = std::min(line.FirstCorner().Y(), line.SecondCorner().Y());
    bool credited = false;
    const auto credit = [&](int bx, int by)
    {
        status.At(bx, by) = {true, move.mUsedBy};
        credited = true;
    };
    if (line.Align() == game::LineAlign::Vertical)
    {
        if (board.Model().HasCorner(x - 1, y) && !status.At(x - 1, y).captured &&
            AllSidesUsed(moves, board,
                         {{{x - 1, y}, {x, y}}, {{x - 1, y}, {x - 1, y + 1}}, {{x - 1, y + 1}, {x, y + 1}}}))
            credit(x - 1, y);
        if (board.Model().HasCorner(x + 1, y) && !status.At(x, y).captured &&
            AllSidesUsed(moves, board,
                         {{{x, y}, {x + 1, y}}, {{x + 1, y}, {x + 1, y + 1}}, {{x, y + 1}, {x + 1, y + 1}}}))
            credit(x, y);
    }
    else
    {
        if (board.Model().HasCorner(x, y - 1) && !status.At(x, y - 1).captured &&
            AllSidesUsed(moves, board,
                         {{{x, y}, {x, y - 1}}, {{x, y - 1}, {x + 1, y - 1}}, {{x + 1, y - 1}, {x + 1, y}}}))
            credit(x, y - 1);
        if (board.Model().HasCorner(x, y + 1) && !status.At(x, y).captured &&
            AllSidesUsed(moves, board,
                         {{{x, y}, {x, y + 1}}, {{x, y + 1}, {x + 1, y + 1}}, {{x + 1, y}, {x + 1, y + 1}}}))
            credit(x, y);
    }
    return credited;
}

inline bool Speculate(Copy& copy, Seat player, Status& status, const GameBoard& board,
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
    copy.mUsedBy = Seat::Nobody;
    copy.Speculated = false;
}

// The choice of `computer` for its board as it is, drawing from the board's RandomInt and
// SearchOrder exactly as the game's first version did.
inline int ChooseMove(const GameBoard& board)
{
    const game::BoardModel& model = board.Model();
    const auto pick = [&board](const auto& moves)
    { return moves[static_cast<size_t>(board.RandomInt(1, static_cast<int>(moves.size())) - 1)]; };

    std::vector<int> available;
    for (int id = 1; id <= model.LineCount(); ++id)
        if (!model.IsDrawn(id))
            available.push_back(id);
    if (available.empty())
        return 0;
    if (board.GetDifficulty() == game::DIFFICULTY_EASY)
        return pick(available);

    Status status(model);
    std::vector<Copy> storage;
    storage.reserve(static_cast<size_t>(model.LineCount()));
    for (int id = 1; id <= model.LineCount(); ++id)
        storage.push_back({id, game::Line(model, id), model.IsDrawn(id), model.DrawnBy(id), false});
    std::vector<Copy*> copies;
    for (Copy& copy : storage)
        copies.push_back(&copy);

    std::vector<Copy*> capturing;
    for (Copy* copy : copies)
    {
        if (copy->mUsed)
            continue;
        if (Speculate(*copy, Seat::Computer, status, board, copies))
            capturing.push_back(copy);
        Reset(*copy);
    }
    if (!capturing.empty())
        return pick(capturing)->mMoveID;
    if (board.GetDifficulty() == game::DIFFICULTY_NORMAL)
        return pick(available);

    const std::vector<int> order = board.SearchOrder(static_cast<int>(copies.size()));
    for (int id : order)
    {
        Copy* candidate = copies[static_cast<size_t>(id - 1)];
        if (candidate->mUsed)
            continue;
        Speculate(*candidate, Seat::Computer, status, board, copies);
        bool safe = true;
        for (Copy* reply : copies)
        {
            if (reply->mUsed)
                continue;
            status.RestoreCaptures();
            const bool captures = Speculate(*reply, Seat::Player, status, board, copies);
            Reset(*reply);
            if (captures)
            {
                safe = false;
                break;
            }
        }
        Reset(*candidate);
        if (safe)
            return candidate->mMoveID;
    }
    return pick(available);
}
} // namespace reference
