#pragma once

// Seeded random positions for the computer's choice, shared by the tests that compare it with
// the reference and by the benchmarks that time both on the same positions.

#include "game/game/BoardModel.h"
#include "game/game/GameBoard.h"

#include <random>
#include <vector>

namespace positions
{
using game::GameBoard;

inline std::vector<int> Undrawn(const GameBoard& board)
{
    std::vector<int> open;
    for (int id = 1; id <= board.Model().LineCount(); ++id)
        if (!board.Model().IsDrawn(id))
            open.push_back(id);
    return open;
}

// Lines that leave no box with three sides: no box beside them has two sides yet.
inline std::vector<int> SafeLines(const GameBoard& board)
{
    std::vector<int> safe;
    for (int id : Undrawn(board))
    {
        bool makesThree = false;
        for (int box : board.Model().BoxesBeside(id))
            makesThree |= box != game::BoardModel::NO_BOX && board.Model().DrawnSides(box) >= 2;
        if (!makesThree)
            safe.push_back(id);
    }
    return safe;
}

inline int Pick(const std::vector<int>& ids, std::mt19937& gen)
{
    return ids[std::uniform_int_distribution<size_t>(0, ids.size() - 1)(gen)];
}

// Draws up to `count` random lines through the turn flow, so that captures are credited to
// whoever has the turn.
inline void PlayRandomLines(GameBoard& board, int count, std::mt19937& gen)
{
    for (int i = 0; i < count && board.MovesLeft() > 0; ++i)
        board.UseMove(Pick(Undrawn(board), gen));
}

// Draws up to `count` random lines among those that make no box with three sides (all of
// them while any is left when `count` is negative). Nothing is captured on the way.
inline void PlaySafeLines(GameBoard& board, int count, std::mt19937& gen)
{
    for (int i = 0; count < 0 || i < count; ++i)
    {
        const std::vector<int> safe = SafeLines(board);
        if (safe.empty())
            return;
        board.UseMove(Pick(safe, gen));
    }
}
} // namespace positions
