#include "game/game/ComputerTurn.h"

#include "game/game/GameBoard.h"
#include "game/game/Move.h"
#include "game/game/Player.h"

#include "engine/system/Engine.h"

namespace game
{
ComputerTurn::~ComputerTurn()
{
    Cancel();
}

std::optional<int> ComputerTurn::Highlighted() const
{
    return mHighlighted ? std::optional<int>(mHighlighted) : std::nullopt;
}

void ComputerTurn::Cancel()
{
    if (engine::HasCurrent())
        mPendingStep.Cancel();
}

void ComputerTurn::Start(Move& move, const engine::DisplayObject& bound)
{
    if (!engine::HasCurrent())
        return;
    // Both steps are bound to the view, so they end with it; the board, which owns this
    // object, cancels them when it goes first. Neither can run on a freed board.
    const int id = move.mMoveID;
    const engine::DisplayObject* view = &bound;
    mPendingStep = engine::Current().GetTimers().After(
        COMPUTER_STEP_MS,
        [this, id, view]
        {
            mHighlighted = id;
            mBoard.BoardChanged();
            mPendingStep = engine::Current().GetTimers().After(
                COMPUTER_STEP_MS,
                [this, id]
                {
                    mHighlighted = 0;
                    mBoard.BoardChanged();
                    mBoard.Console("Player Move " + mBoard.Players()[2]->mName);
                    mBoard.UseMove(mBoard.MoveAt(id));
                },
                view);
        },
        view);
}
} // namespace game
