#pragma once

#include "game/game/BoardModel.h"
#include "game/game/Corner.h"

#include "engine/core/Geometry.h"

namespace game
{
enum class LineAlign
{
    Vertical,
    Horizontal,
};

// "Vertical" or "Horizontal": the word that the line images' file names carry.
const char* AlignName(LineAlign align);

// Where line `id` of a board lies, made on demand from the board's model: the segment between
// two neighbouring corners. Whether it is drawn is its move's question; what is drawn for it
// belongs to the board's view. The id must be one of the model's (1 ... LineCount()).
class Line
{
  public:
    Line(const BoardModel& model, int id) : mModel(&model), mId(id) {}

    int Id() const { return mId; }
    LineAlign Align() const
    {
        return mModel->EndsOf(mId).vertical ? LineAlign::Vertical : LineAlign::Horizontal;
    }
    // The upper corner first for a vertical line, the left one for a horizontal line.
    Corner FirstCorner() const { return {*mModel, mModel->EndsOf(mId).x, mModel->EndsOf(mId).y}; }
    Corner SecondCorner() const
    {
        const BoardModel::LineEnds& ends = mModel->EndsOf(mId);
        return ends.vertical ? Corner(*mModel, ends.x, ends.y + 1) : Corner(*mModel, ends.x + 1, ends.y);
    }
    bool IsBetweenCorners(const Corner& a, const Corner& b) const
    {
        return mModel->LineBetween(a.X(), a.Y(), b.X(), b.Y()) == mId;
    }
    // Centre of the line's touch area in board units: the segment's midpoint.
    engine::Point TouchAreaCentre() const;

  private:
    const BoardModel* mModel;
    int mId;
};
} // namespace game
