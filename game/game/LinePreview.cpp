#include "game/game/LinePreview.h"

#include "game/game/BoardView.h"
#include "game/game/Corner.h"
#include "game/game/GameBoard.h"
#include "game/game/Line.h"
#include "game/game/Move.h"
#include "game/game/Player.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/system/Engine.h"

#include <string>

namespace game
{
LinePreview::LinePreview(BoardView& view, engine::Group& parent) : mView(view), mBoard(view.Board())
{
    mGroup = parent.New<engine::Group>();
    mGroup->SetPosition(view.X(), view.Y());
    mGroup->SetScale(view.XScale(), view.YScale());
    // Bound to the group, so the listener ends with the scene; the owner destroys this preview
    // before the view and the board, and the destructor cancels the listener.
    mListener = engine::Current().GetFrameListeners().Add([this] { Update(); }, mGroup);
}

LinePreview::~LinePreview()
{
    if (engine::HasCurrent())
        mListener.Cancel();
}

std::optional<int> LinePreview::MoveId() const
{
    return mShown ? std::optional<int>(mShown->mMoveID) : std::nullopt;
}

Move* LinePreview::Target() const
{
    const GameBoard& b = mBoard;
    if (mView.IsRemoved() || !b.IsInteractive() || b.Turn() != b.Players()[1].get() ||
        b.State() == MatchState::Paused)
        return nullptr;
    const auto& pointer = engine::Current().PointerPosition();
    if (!pointer)
        return nullptr;
    for (engine::DisplayObject* object : engine::Current().GetStage().HitList(pointer->x, pointer->y))
    {
        if (!object->GetTouchHandler())
            continue;
        Move* area = nullptr;
        for (Move* move : b.Moves())
            if (static_cast<const engine::DisplayObject*>(mView.TouchArea(move->mMoveID)) == object)
                area = move;
        if (!area)
            return nullptr; // the container, a backdrop or a button takes the press here
        if (!area->IsUsed())
            // A pressed line already shows its hover; the preview would only sit under it.
            return area == mView.HoveredMove() ? nullptr : area;
    }
    return nullptr;
}

void LinePreview::Update()
{
    if (!mGroup || mGroup->IsRemoved())
        return;
    Move* target = Target();
    if (target != mShown)
        Show(target);
}

void LinePreview::Show(Move* move)
{
    if (mDisplay)
    {
        engine::Image* old = mDisplay;
        mDisplay = nullptr;
        old->RemoveSelf();
    }
    mShown = move;
    if (!move)
        return;
    const Line& line = *move->mLine;
    const bool vertical = line.Align == LineAlign::Vertical;
    // The line as the player would draw it, faint: anchored on its first dot like a drawn line.
    mDisplay = mGroup->New<engine::Image>("images/" + mBoard.Players()[1]->mName + "Line-" +
                                              AlignName(line.Align) + ".png",
                                          vertical ? 17 : SEGMENT_WIDTH, vertical ? SEGMENT_HEIGHT : 19);
    if (vertical)
        mDisplay->SetAnchor(0.5, 0);
    else
        mDisplay->SetAnchor(0, 0.5);
    mDisplay->SetPosition(line.mFirstCorner->mActualX, line.mFirstCorner->mActualY);
    mDisplay->SetAlpha(ALPHA);
}
} // namespace game
