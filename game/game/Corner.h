#pragma once

#include "game/game/BoardModel.h"
#include "game/game/Layout.h"

namespace game
{
// One dot of a board's grid, made on demand: its column and row and where it lies. Its image
// belongs to the board's view.
class Corner
{
  public:
    Corner(const BoardModel& model, int x, int y) : mModel(&model), mX(x), mY(y) {}

    int X() const { return mX; } // column, from 1
    int Y() const { return mY; } // row, from 1
    double ActualX() const { return CornerX(mX); }
    double ActualY() const { return CornerY(mY); }
    bool IsOnBoard() const { return mModel->HasCorner(mX, mY); }
    bool Compare(const Corner& other) const { return mX == other.mX && mY == other.mY; }

  private:
    const BoardModel* mModel;
    int mX;
    int mY;
};
} // namespace game
