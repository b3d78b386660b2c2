/*
 * Moves a keyboard cursor over the board's lines and turns a press into the view's own hover and
 * touch calls. The model knows lines by id, so a step converts the current id to a row and column,
 * changes that slot, and converts it back through LineBetween. Only the id and the goal column
 * persist between steps; drawn lines and geometry are asked of the view's model afresh, so nothing
 * here needs updating after a move.
 */
#include "game/game/BoardCursor.h"

#include "game/game/BoardView.h"
#include "game/game/GameBoard.h"
#include "game/game/Layout.h"
#include "game/game/Line.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"

#include <cmath>
#include <limits>

namespace game
{
// Copies the view's position and scale once, so children of the group can use the board's own
// coordinates; a view moved or rescaled later would leave the cursor behind.
BoardCursor::BoardCursor(BoardView& view, engine::Group& parent) : mView(engine::RefTo(view))
{
    auto* group = parent.New<engine::Group>();
    group->SetPosition(view.X(), view.Y());
    group->SetScale(view.XScale(), view.YScale());
    mGroup = engine::RefTo(*group);
}

// The group belongs to the display tree and goes with it.
BoardCursor::~BoardCursor() = default;

std::optional<int> BoardCursor::MoveId() const
{
    return mMoveId ? std::optional<int>(mMoveId) : std::nullopt;
}

// Doubling the corner row leaves room for the vertical rows: the vertical line down from corner
// (3, 2) gives row 3, column 2, and MoveIdAt turns that back into corners (3, 2) and (3, 3).
BoardCursor::Slot BoardCursor::SlotOf(const BoardModel& model, int moveId)
{
    const BoardModel::LineEnds& first = model.EndsOf(moveId);
    return Slot{2 * (first.y - 1) + (first.vertical ? 1 : 0), first.x - 1};
}

int BoardCursor::RowLength(const BoardModel& model, int row)
{
    return row % 2 == 0 ? model.XCount() : model.XCount() + 1;
}

double BoardCursor::MidColumn(Slot slot)
{
    return slot.row % 2 == 0 ? slot.col + 0.5 : slot.col;
}

int BoardCursor::MoveIdAt(const BoardModel& model, Slot slot)
{
    const int x = slot.col + 1, y = slot.row / 2 + 1;
    const bool vertical = slot.row % 2 == 1;
    return vertical ? model.LineBetween(x, y, x, y + 1) : model.LineBetween(x, y, x + 1, y);
}

int BoardCursor::CentreMoveId() const
{
    const BoardView* view = mView.Get();
    if (!view)
        return 0;
    const BoardModel& model = view->Board().Model();
    const double cx = model.XCount() * SEGMENT_WIDTH / 2, cy = model.YCount() * SEGMENT_HEIGHT / 2;
    int best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (int id = 1; id <= model.LineCount(); ++id)
    {
        const engine::Point mid = Line(model, id).TouchAreaCentre();
        const double d = std::hypot(mid.x - cx, mid.y - cy);
        // Lines come in id order, so the first of equally near lines keeps its place.
        if (d < bestDistance - 1e-9)
        {
            bestDistance = d;
            best = id;
        }
    }
    return best;
}

void BoardCursor::Step(CursorStep step)
{
    const BoardView* view = mView.Get();
    // On a board without lines CentreMoveId returns 0, which EndsOf cannot look up, so the step
    // ends before that.
    if (!view || view->Board().Model().LineCount() == 0)
        return;
    const BoardModel& model = view->Board().Model();
    if (!mMoveId)
    {
        const int centre = CentreMoveId();
        mGoalColumn = MidColumn(SlotOf(model, centre));
        Show(model, centre);
        return;
    }
    Slot slot = SlotOf(model, mMoveId);
    switch (step)
    {
    case CursorStep::Left:
    case CursorStep::Right:
    {
        const int col = slot.col + (step == CursorStep::Left ? -1 : 1);
        // At either end of a row the cursor stays put, without wrapping, and the goal column is
        // kept too.
        if (col < 0 || col >= RowLength(model, slot.row))
            return;
        slot.col = col;
        mGoalColumn = MidColumn(slot);
        break;
    }
    // The goal column is read but not changed here. From a horizontal line at 1.5, Down finds
    // vertical lines at 1 and 2 equally near and takes 1; a second Down still aims at 1.5 and
    // returns to the original column.
    case CursorStep::Up:
    case CursorStep::Down:
    {
        const int row = slot.row + (step == CursorStep::Up ? -1 : 1);
        if (row < 0 || row > 2 * model.YCount())
            return;
        // The line of the new row nearest the goal column; of two equally near, the left.
        Slot best{row, 0};
        for (int col = 1; col < RowLength(model, row); ++col)
            if (std::abs(MidColumn(Slot{row, col}) - mGoalColumn) <
                std::abs(MidColumn(best) - mGoalColumn) - 1e-9)
                best.col = col;
        slot = best;
        break;
    }
    }
    if (const int id = MoveIdAt(model, slot))
        Show(model, id);
}

void BoardCursor::Show(const BoardModel& model, int moveId)
{
    // Set before the group is checked, so the cursor counts as shown even when there is no group
    // left to draw in.
    mMoveId = moveId;
    if (engine::Image* old = mDisplay.Get())
    {
        mDisplay.Reset();
        old->RemoveSelf();
    }
    engine::Group* group = mGroup.Get();
    if (!group)
        return;
    const Line line(model, moveId);
    const bool vertical = line.Align() == LineAlign::Vertical;
    // The hover line's image and placement: centred on the segment, reaching past both dots.
    auto* display = group->New<engine::Image>(vertical ? "images/hoverLine-Vertical.png"
                                                       : "images/hoverLine-Horizontal.png",
                                              vertical ? 17 : 210, vertical ? 210 : 17);
    const engine::Point mid = line.TouchAreaCentre();
    display->SetPosition(mid.x, mid.y);
    mDisplay = engine::RefTo(*display);
}

bool BoardCursor::Press()
{
    if (!mMoveId)
        return false;
    BoardView* view = mView.Get();
    // A used line lets a touch through to what lies below it; on the board that draws nothing.
    if (view && !view->Board().Model().IsDrawn(mMoveId))
    {
        view->OnMoveHovered(mMoveId);
        view->OnMoveTouched(mMoveId);
    }
    // True even when the line was already drawn or the view is gone: the result reports a shown
    // cursor, not a move made.
    return true;
}
} // namespace game
