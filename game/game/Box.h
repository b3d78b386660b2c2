#pragma once

#include "game/game/BoardModel.h"

namespace game
{
// Box `index` of a board (the model's numbering), made on demand. Box (x, y) lies between
// corners (x, y) and (x + 1, y + 1). Who holds it is the model's answer; the box keeps none
// of it.
class Box
{
  public:
    Box(const BoardModel& model, int index) : mModel(&model), mIndex(index) {}

    int Index() const { return mIndex; }
    int X() const { return mModel->BoxX(mIndex); } // column 1 ... XCount
    int Y() const { return mModel->BoxY(mIndex); } // row 1 ... YCount
    bool IsCaptured() const { return mModel->IsTaken(mIndex); }
    // Nobody while open, Neither when held by no player.
    Seat CapturedBy() const { return mModel->HeldBy(mIndex); }

  private:
    const BoardModel* mModel;
    int mIndex;
};
} // namespace game
