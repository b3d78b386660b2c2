/*
 * Moves a keyboard cursor over a board's lines by translating between move ids and slots in a grid
 * of rows. Step turns the current id into a slot, shifts it and turns it back into an id for Show,
 * which replaces the marker image; Press passes the current line to the view. mMoveId is the
 * record of the position, with 0 for not yet shown, while mGoalColumn carries the wanted column
 * from one vertical step to the next.
 */
#include "game/game/BoardCursor.h"

#include "game/game/BoardView.h"
#include "game/game/Corner.h"
#include "game/game/GameBoard.h"
#include "game/game/Line.h"
#include "game/game/Move.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"

#include <cmath>
#include <limits>

namespace game
{
BoardCursor::BoardCursor(BoardView& view, engine::Group& parent) : mView(view), mBoard(view.Board())
{
    mGroup = parent.New<engine::Group>();
    // Copied once: later changes to the view's position or scale do not reach this group.
    mGroup->SetPosition(view.X(), view.Y());
    mGroup->SetScale(view.XScale(), view.YScale());
}

// The group belongs to the display tree and goes with it.
BoardCursor::~BoardCursor() = default;

std::optional<int> BoardCursor::MoveId() const
{
    return mMoveId ? std::optional<int>(mMoveId) : std::nullopt;
}

// The inverse of MoveIdAt. Corners count from 1 and slots from 0, so the vertical line starting at
// corner (3, 2) gives row 2 * 1 + 1 = 3, column 2.
BoardCursor::Slot BoardCursor::SlotOf(int moveId) const
{
    const Move* move = mBoard.MoveAt(moveId);
    const Corner& first = *move->mLine->mFirstCorner;
    const bool vertical = move->mLine->Align == LineAlign::Vertical;
    return Slot{2 * (first.mY - 1) + (vertical ? 1 : 0), first.mX - 1};
}

int BoardCursor::RowLength(int row) const
{
    // A board 3 boxes wide has 3 horizontal lines in an even row and 4 vertical ones in an odd
    // row.
    return row % 2 == 0 ? mBoard.mXCount : mBoard.mXCount + 1;
}

double BoardCursor::MidColumn(Slot slot)
{
    return slot.row % 2 == 0 ? slot.col + 0.5 : slot.col;
}

int BoardCursor::MoveIdAt(Slot slot) const
{
    const int x = slot.col + 1, y = slot.row / 2 + 1;
    const bool vertical = slot.row % 2 == 1;
    return vertical ? mBoard.Model().LineBetween(x, y, x, y + 1) : mBoard.Model().LineBetween(x, y, x + 1, y);
}

int BoardCursor::CentreMoveId() const
{
    const double cx = mBoard.mXCount * SEGMENT_WIDTH / 2, cy = mBoard.mYCount * SEGMENT_HEIGHT / 2;
    int best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (const Move* move : mBoard.Moves())
    {
        const engine::Point mid = move->mLine->TouchAreaCentre();
        const double d = std::hypot(mid.x - cx, mid.y - cy);
        // Moves come in id order, so the first of equally near lines keeps its place.
        if (d < bestDistance - 1e-9)
        {
            bestDistance = d;
            best = move->mMoveID;
        }
    }
    return best;
}

void BoardCursor::Step(CursorStep step)
{
    if (mBoard.Moves().empty())
        return;
    if (!mMoveId)
    {
        const int centre = CentreMoveId();
        // Gives an Up or Down that follows directly a column to aim for.
        mGoalColumn = MidColumn(SlotOf(centre));
        Show(centre);
        return;
    }
    Slot slot = SlotOf(mMoveId);
    switch (step)
    {
    case CursorStep::Left:
    case CursorStep::Right:
    {
        const int col = slot.col + (step == CursorStep::Left ? -1 : 1);
        if (col < 0 || col >= RowLength(slot.row))
            return;
        slot.col = col;
        mGoalColumn = MidColumn(slot);
        break;
    }
    case CursorStep::Up:
    case CursorStep::Down:
    {
        const int row = slot.row + (step == CursorStep::Up ? -1 : 1);
        if (row < 0 || row > 2 * mBoard.mYCount)
            return;
        // The line of the new row nearest the goal column; of two equally near, the left.
        Slot best{row, 0};
        for (int col = 1; col < RowLength(row); ++col)
            if (std::abs(MidColumn(Slot{row, col}) - mGoalColumn) <
                std::abs(MidColumn(best) - mGoalColumn) - 1e-9)
                best.col = col;
        slot = best;
        break;
    }
    }
    if (const int id = MoveIdAt(slot))
        Show(id);
}

void BoardCursor::Show(int moveId)
{
    mMoveId = moveId;
    if (!mGroup)
        return;
    // The marker is replaced, not moved, because the two line directions use different images with
    // swapped sizes.
    if (mDisplay)
    {
        engine::Image* old = mDisplay;
        mDisplay = nullptr;
        old->RemoveSelf();
    }
    const Line& line = *mBoard.MoveAt(moveId)->mLine;
    const bool vertical = line.Align == LineAlign::Vertical;
    // The hover line's image and placement: centred on the segment, reaching past both dots.
    mDisplay = mGroup->New<engine::Image>(vertical ? "images/hoverLine-Vertical.png"
                                                   : "images/hoverLine-Horizontal.png",
                                          vertical ? 17 : 210, vertical ? 210 : 17);
    const engine::Point mid = line.TouchAreaCentre();
    mDisplay->SetPosition(mid.x, mid.y);
}

bool BoardCursor::Press()
{
    if (!mMoveId)
        return false;
    Move* move = mBoard.MoveAt(mMoveId);
    // A used line lets a touch through to what lies below it; on the board that draws nothing.
    if (move && !move->IsUsed())
    {
        mView.OnMoveHovered(move);
        mView.OnMoveTouched(move);
    }
    return true;
}
} // namespace game
