#include "game/game/Line.h"

#include "game/game/Corner.h"
#include "game/game/GameBoard.h"
#include "game/game/Move.h"
#include "game/game/Player.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"

#include <memory>
#include <string>

namespace game
{
namespace
{
// Drawn and highlight lines start at the first corner and reach the second, so they hang
// from the middle of their top edge (vertical) or left edge (horizontal).
void PlaceFromFirstCorner(engine::Image& image, const Line& line)
{
    if (line.Align == LineAlign::Vertical)
        image.SetAnchor(0.5, 0);
    else
        image.SetAnchor(0, 0.5);
    image.SetPosition(line.mFirstCorner->mActualX, line.mFirstCorner->mActualY);
}

engine::Image* AddSegmentImage(engine::Group& layer, const Line& line, const std::string& path)
{
    const bool vertical = line.Align == LineAlign::Vertical;
    auto* image =
        layer.New<engine::Image>(path, vertical ? 17 : SEGMENT_WIDTH, vertical ? SEGMENT_HEIGHT : 19);
    PlaceFromFirstCorner(*image, line);
    return image;
}

void Remove(engine::Image*& image)
{
    // RemoveSelf may free the image at once when there is no engine; drop the pointer first.
    engine::Image* doomed = image;
    image = nullptr;
    doomed->RemoveSelf();
}
} // namespace

const char* AlignName(LineAlign align)
{
    return align == LineAlign::Vertical ? "Vertical" : "Horizontal";
}

void Line::SetMove(Move* move)
{
    mMove = move;
    if (move && move->mRenderable)
        RegisterTouchArea();
}

void Line::RegisterTouchArea()
{
    if (!mGameBoard->HasPresentation() || mTouchArea)
        return;
    const bool vertical = Align == LineAlign::Vertical;
    auto area = std::make_unique<engine::Rect>(vertical ? CORNER_WIDTH + 20 : SEGMENT_WIDTH,
                                               vertical ? SEGMENT_HEIGHT : CORNER_HEIGHT + 20);
    const engine::Point centre = TouchAreaCentre();
    area->SetPosition(centre.x, centre.y);
    area->SetVisible(false);
    area->SetHitTestable(true);
    area->SetTouchHandler(
        mGameBoard->GuardTouch([this](const engine::TouchEvent& e) { return OnTouched(e); }));
    // Added in move-id order, so where two areas overlap at a corner the higher id is on top.
    mTouchArea = mGameBoard->Layer3()->Add(std::move(area));
}

bool Line::OnTouched(const engine::TouchEvent& event)
{
    if (!mMove || mMove->IsUsed())
        return false;
    if (event.phase == engine::Phase::Began)
        mGameBoard->OnMoveHovered(mMove);
    else if (event.phase == engine::Phase::Ended)
        mGameBoard->OnMoveTouched(mMove);
    return true;
}

void Line::OnHoverIn()
{
    if (mHoverDisplay || !IsGameActive())
        return;
    const bool vertical = Align == LineAlign::Vertical;
    // The hover line is longer than the segment and centred on its midpoint, so it reaches
    // past both corners.
    auto* hover = mGameBoard->Layer2()->New<engine::Image>(vertical ? "images/hoverLine-Vertical.png"
                                                                    : "images/hoverLine-Horizontal.png",
                                                           vertical ? 17 : 210, vertical ? 210 : 17);
    hover->SetPosition(mFirstCorner->mActualX + (vertical ? 0 : SEGMENT_WIDTH / 2),
                       mFirstCorner->mActualY + (vertical ? SEGMENT_HEIGHT / 2 : 0));
    mHoverDisplay = hover;
}

void Line::OnHoverOut()
{
    if (mHoverDisplay && IsGameActive())
        Remove(mHoverDisplay);
}

void Line::OnHighlight()
{
    if (!IsGameActive() || mHighlightLine)
        return;
    mHighlightLine = AddSegmentImage(*mGameBoard->Layer2(), *this,
                                     std::string("images/highlightLine-") + AlignName(Align) + ".png");
}

void Line::OnRemoveHighlight()
{
    if (mHighlightLine && IsGameActive())
        Remove(mHighlightLine);
}

void Line::Render(const Player& user)
{
    if (!IsGameActive() || mDrawnLine)
        return;
    mDrawnLine = AddSegmentImage(*mGameBoard->Layer1(), *this,
                                 "images/" + user.mName + "Line-" + AlignName(Align) + ".png");
}

bool Line::IsGameActive() const
{
    return mGameBoard && mGameBoard->IsGameActive();
}

engine::Point Line::TouchAreaCentre() const
{
    if (Align == LineAlign::Vertical)
        return {mFirstCorner->mActualX, mFirstCorner->mActualY + SEGMENT_HEIGHT / 2};
    return {mFirstCorner->mActualX + SEGMENT_WIDTH / 2, mFirstCorner->mActualY};
}
} // namespace game
