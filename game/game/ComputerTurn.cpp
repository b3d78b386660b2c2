#include "game/game/ComputerTurn.h"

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

void ComputerTurn::Start(int id, const engine::DisplayObject& bound)
{
    if (!engine::HasCurrent())
        return;
    // Both steps are bound to the view, so they end with it; the owner, which destroys this
    // object when it goes first, cancels them. Neither can run on a freed owner.
    const engine::DisplayObject* view = &bound;
    mPendingStep = engine::Current().GetTimers().After(
        COMPUTER_STEP_MS,
        [this, id, view]
        {
            mHighlighted = id;
            mHooks.changed();
            mPendingStep = engine::Current().GetTimers().After(
                COMPUTER_STEP_MS,
                [this, id]
                {
                    mHighlighted = 0;
                    mHooks.changed();
                    mHooks.use(id);
                },
                view);
        },
        view);
}
} // namespace game
