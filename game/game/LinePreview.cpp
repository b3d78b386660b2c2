#include "game/game/LinePreview.h"

#include "game/game/Corner.h"
#include "game/game/GameBoard.h"
#include "game/game/Line.h"
#include "game/game/Move.h"
#include "game/game/Player.h"
#include "game/core/Constants.h"

#include "engine/core/Engine.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"

#include <string>

namespace game
{
LinePreview::LinePreview(GameBoard& board, engine::Group& parent) : mBoard(board)
{
    if (!board.VisualGroup())
        return;
    mGroup = parent.New<engine::Group>();
    mGroup->SetPosition(board.VisualGroup()->X(), board.VisualGroup()->Y());
    mGroup->SetScale(board.VisualGroup()->XScale(), board.VisualGroup()->YScale());
    // Bound to the group, so the listener ends with the scene; guarded by the board, so it
    // never looks at a board that is gone.
    mListener = engine::Current().GetFrameListeners().Add(board.Guard([this] { Update(); }), mGroup);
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
    if (!b.IsGameActive() || !b.IsInteractive() || b.Turn() != b.Players()[1].get() ||
        b.GameState() == GAMESTATE_PAUSED)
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
            if (static_cast<const engine::DisplayObject*>(move->mLine->TouchArea()) == object)
                area = move;
        if (!area)
            return nullptr; // the container, a backdrop or a button takes the press here
        if (!area->IsUsed())
            // A pressed line already shows its hover; the preview would only sit under it.
            return area == b.HoveredMove() ? nullptr : area;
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
