#pragma once

#include "game/game/Forward.h"

namespace game
{
// One move per line: the line's id on its board. Whether it is used, and by whom, is the
// board's model's answer; the move keeps none of it.
struct Move
{
    Move(int id, Line* line, GameBoard* board) : mMoveID(id), mLine(line), mGameBoard(board) {}

    const int mMoveID; // the line's id in the board's model, from 1
    Line* const mLine;
    GameBoard* const mGameBoard;

    bool IsUsed() const;
    // The player who drew the line; null while it is undrawn or when it was drawn for neither.
    Player* UsedBy() const;
    // Draws the line for `player` (neither for null) without the turn flow, as a position set
    // up by hand: nothing is captured, scored or played.
    void Use(Player* player);
};
} // namespace game
