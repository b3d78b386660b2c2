#pragma once

#include "game/game/BoardModel.h"
#include "game/game/Line.h"

namespace game
{
// The move of line `id` on a board, made on demand: whether it is used, and by whom, is the
// model's answer; the move keeps none of it. The id must be one of the model's.
class Move
{
  public:
    Move(const BoardModel& model, int id) : mModel(&model), mId(id) {}

    int MoveID() const { return mId; } // the line's id in the board's model, from 1
    Line GetLine() const { return {*mModel, mId}; }
    bool IsUsed() const { return mModel->IsDrawn(mId); }
    // Whose the line is: Nobody while it is undrawn, Neither when drawn for no player.
    Seat UsedBy() const { return mModel->DrawnBy(mId); }

  private:
    const BoardModel* mModel;
    int mId;
};
} // namespace game
