#include "game/game/BoardView.h"

#include "game/game/BoardModel.h"
#include "game/game/Box.h"
#include "game/game/Corner.h"
#include "game/game/GameBoard.h"
#include "game/game/Layout.h"
#include "game/game/Line.h"
#include "game/game/Move.h"
#include "game/game/Player.h"

#include "engine/display/Image.h"
#include "engine/display/ObjectRef.h"
#include "engine/display/Shapes.h"
#include "engine/system/Engine.h"

#include <memory>
#include <string>

namespace game
{
namespace
{
// Drawn and highlight lines start at the first corner and reach the second, so they hang
// from the middle of their top edge (vertical) or left edge (horizontal).
engine::Image* AddSegmentImage(engine::Group& layer, const Line& line, const std::string& path)
{
    const bool vertical = line.Align() == LineAlign::Vertical;
    auto* image =
        layer.New<engine::Image>(path, vertical ? 17 : SEGMENT_WIDTH, vertical ? SEGMENT_HEIGHT : 19);
    if (vertical)
        image->SetAnchor(0.5, 0);
    else
        image->SetAnchor(0, 0.5);
    const Corner first = line.FirstCorner();
    image->SetPosition(first.ActualX(), first.ActualY());
    return image;
}

void Remove(engine::Image*& image)
{
    // RemoveSelf may free the image at once when there is no engine; drop the pointer first.
    engine::Image* doomed = image;
    image = nullptr;
    if (doomed)
        doomed->RemoveSelf();
}

template <typename T> T* At(const std::vector<T*>& table, int index)
{
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)]
                                                                   : nullptr;
}
} // namespace

BoardView::BoardView(GameBoard& board, engine::DisplayObject& container) : mBoard(board)
{
    mLayer1 = New<engine::Group>();
    mLayer2 = New<engine::Group>();
    mLayer3 = New<engine::Group>();
    // The board's clocks are bound to the view from now on.
    board.Attach(*this);

    const BoardModel& model = board.Model();
    const int columns = model.XCount() + 1, rows = model.YCount() + 1;
    mDots.assign(static_cast<size_t>(columns * rows), nullptr);
    for (int x = 1; x <= columns; ++x)
        for (int y = 1; y <= rows; ++y)
        {
            const Corner corner(model, x, y);
            auto* dot = mLayer3->New<engine::Image>("images/corner.png", 30, 30);
            dot->SetPosition(corner.ActualX(), corner.ActualY());
            mDots[static_cast<size_t>((x - 1) * rows + (y - 1))] = dot;
        }

    const auto lines = static_cast<size_t>(model.LineCount());
    mAreas.assign(lines, nullptr);
    mLines.assign(lines, nullptr);
    for (int id = 1; id <= model.LineCount(); ++id)
    {
        const Line line(model, id);
        const bool vertical = line.Align() == LineAlign::Vertical;
        auto area = std::make_unique<engine::Rect>(vertical ? CORNER_WIDTH + 20 : SEGMENT_WIDTH,
                                                   vertical ? SEGMENT_HEIGHT : CORNER_HEIGHT + 20);
        const engine::Point centre = line.TouchAreaCentre();
        area->SetPosition(centre.x, centre.y);
        area->SetVisible(false);
        area->SetHitTestable(true);
        // The area is the view's child, so its handler never outlives the view.
        area->SetTouchHandler([this, id](const engine::TouchEvent& e) { return OnLineTouched(id, e); });
        // Added in move-id order, so where two areas overlap at a corner the higher id is on top.
        mAreas[static_cast<size_t>(id - 1)] = mLayer3->Add(std::move(area));
    }
    mBoxes.assign(static_cast<size_t>(model.BoxCount()), nullptr);
    mBoxSeen.assign(mBoxes.size(), false);

    FitIntoContainer(container);
    // The container outlives a view that a new match replaces: its handler acts only while
    // this view is in play.
    container.SetTouchHandler(
        engine::Bind(*this, [this](const engine::TouchEvent& e) { return BoardTouchedOutside(e); }));
    Refresh();
}

BoardView::~BoardView() = default;

engine::Image* BoardView::Dot(int x, int y) const
{
    if (!mBoard.Model().HasCorner(x, y))
        return nullptr;
    return At(mDots, (x - 1) * (mBoard.Model().YCount() + 1) + (y - 1));
}

engine::Rect* BoardView::TouchArea(int id) const
{
    return At(mAreas, id - 1);
}

engine::Image* BoardView::DrawnLine(int id) const
{
    return At(mLines, id - 1);
}

engine::Image* BoardView::HoverDisplay(int id) const
{
    return mHoveredMove && mHoveredMove == id ? mHoverDisplay : nullptr;
}

engine::Image* BoardView::HighlightLine(int id) const
{
    return id && mBoard.HighlightedMoveID() == id ? mHighlightDisplay : nullptr;
}

engine::Image* BoardView::BoxDisplay(int box) const
{
    return At(mBoxes, box);
}

std::optional<engine::Point> BoardView::LineTouchCentre(int id) const
{
    const engine::Rect* area = TouchArea(id);
    if (!area)
        return std::nullopt;
    // The area is anchored at its centre, so its local origin is the centre.
    return area->LocalToContent(0, 0);
}

void BoardView::Refresh()
{
    const BoardModel& model = mBoard.Model();
    for (int id = 1; id <= model.LineCount(); ++id)
    {
        engine::Image*& drawn = mLines[static_cast<size_t>(id - 1)];
        // A line drawn for neither player has no colour to be drawn in.
        const char* by = Player::SeatName(model.DrawnBy(id));
        if (drawn || !*by)
            continue;
        const Line line(model, id);
        drawn = AddSegmentImage(*mLayer1, line,
                                std::string("images/") + by + "Line-" + AlignName(line.Align()) + ".png");
    }
    for (int index = 0; index < model.BoxCount(); ++index)
    {
        const Box box(model, index);
        if (mBoxSeen[static_cast<size_t>(index)] || !box.IsCaptured())
            continue;
        mBoxSeen[static_cast<size_t>(index)] = true;
        const char* by = Player::SeatName(box.CapturedBy());
        if (!*by)
            continue;
        auto* image =
            mLayer1->New<engine::Image>(std::string("images/") + by + "Box.png", BOX_WIDTH, BOX_HEIGHT);
        image->SetPosition((box.X() - 0.5) * SEGMENT_WIDTH, (box.Y() - 0.5) * SEGMENT_HEIGHT);
        mBoxes[static_cast<size_t>(index)] = image;
    }
    // The highlight is drawn afresh whenever the board names a line, and only then: between
    // the computer's two steps the board changes nothing else.
    Remove(mHighlightDisplay);
    if (const std::optional<int> highlighted = mBoard.HighlightedMoveID();
        highlighted && model.HasLine(*highlighted))
    {
        const Line line(model, *highlighted);
        mHighlightDisplay = AddSegmentImage(
            *mLayer2, line, std::string("images/highlightLine-") + AlignName(line.Align()) + ".png");
    }
}

bool BoardView::OnLineTouched(int id, const engine::TouchEvent& event)
{
    if (!mBoard.Model().HasLine(id) || mBoard.Model().IsDrawn(id))
        return false;
    if (event.phase == engine::Phase::Began)
        OnMoveHovered(id);
    else if (event.phase == engine::Phase::Ended)
        OnMoveTouched(id);
    return true;
}

void BoardView::HoverOut()
{
    Remove(mHoverDisplay);
    mHoveredMove = 0;
}

void BoardView::OnMoveHovered(int id)
{
    if (!mBoard.IsInteractive() || !mBoard.Model().HasLine(id))
        return;
    HoverOut();
    mHoveredMove = id;
    const Line line(mBoard.Model(), id);
    const bool vertical = line.Align() == LineAlign::Vertical;
    // The hover line is longer than the segment and centred on its midpoint, so it reaches
    // past both corners.
    mHoverDisplay = mLayer2->New<engine::Image>(vertical ? "images/hoverLine-Vertical.png"
                                                         : "images/hoverLine-Horizontal.png",
                                                vertical ? 17 : 210, vertical ? 210 : 17);
    const engine::Point mid = line.TouchAreaCentre();
    mHoverDisplay->SetPosition(mid.x, mid.y);
}

void BoardView::OnMoveTouched(int id)
{
    if (!mBoard.IsInteractive() || !mHoveredMove || id != mHoveredMove)
        return;
    HoverOut();
    mBoard.UseMove(id);
}

bool BoardView::BoardTouchedOutside(const engine::TouchEvent&)
{
    HoverOut();
    return true;
}

void BoardView::FitIntoContainer(const engine::DisplayObject& container)
{
    // The container's rectangle in the coordinates of its parent, where the view goes.
    const engine::Bounds local = container.LocalBounds();
    const double width = local.width * container.XScale();
    const double height = local.height * container.YScale();
    const double left = container.X() + local.left * container.XScale();
    const double top = container.Y() + local.top * container.YScale();

    // Where the height sets the scale (the wider screens) the outer rows of dots lie half
    // this margin from the frame; a dot, its shadow included, reaches about 13 board units
    // from its centre, so half of 20 put the dots on the frame. Half of 44 keeps them clear.
    const double availableHeight = height - BOARD_FIT_MARGIN;
    const double availableWidth = width;
    const double boardWidth = SEGMENT_WIDTH * mBoard.Model().XCount();
    const double boardHeight = SEGMENT_HEIGHT * mBoard.Model().YCount();
    double scale = 1;
    if (availableHeight < boardHeight)
        scale = availableHeight / boardHeight;
    if (availableWidth < boardWidth && availableWidth / boardWidth < scale)
        scale = availableWidth / boardWidth;
    SetScale(scale, scale);
    SetPosition(left + width / 2 - SEGMENT_WIDTH * scale * mBoard.Model().XCount() / 2,
                top + height / 2 - SEGMENT_HEIGHT * scale * mBoard.Model().YCount() / 2);
}
} // namespace game
