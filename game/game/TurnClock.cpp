#include "game/game/TurnClock.h"

#include "engine/system/Engine.h"

namespace game
{
namespace
{
// Clock readings are sums of frame times such as 1000/60 ms, so a turn's 120th frame at 60 fps
// may read 2000.00000000004 ms. The limit allows that much error in the player's favour: only
// a reading clearly past it is "more than" the limit, never one that float rounding put there.
constexpr double CLOCK_ERROR_MS = 0.001;

double NowMs()
{
    return engine::HasCurrent() ? engine::Current().GetClock().NowMs() : 0;
}
} // namespace

TurnClock::~TurnClock()
{
    Cancel();
}

void TurnClock::Start()
{
    mTurnPausedTime = 0;
    mTurnStartTime = NowMs();
}

void TurnClock::Stop()
{
    mTurnStartTime.reset();
    mHooks.report(std::nullopt);
}

void TurnClock::Frame()
{
    const double now = NowMs();
    const double frame = now - mTurnLastCheck;
    mTurnLastCheck = now;
    if (!mTurnStartTime)
        return;
    const bool paused = mHooks.paused();
    if (!paused)
    {
        mTurnPassedTime = now - *mTurnStartTime - mTurnPausedTime;
        mHooks.report(mTurnPassedTime / TURN_LIMIT_MS);
        if (mTurnPassedTime > TURN_LIMIT_MS + CLOCK_ERROR_MS)
        {
            // The owner hands the turn over, which may stop the clock already; the second stop
            // is harmless and reports the stop once more.
            mHooks.overrun();
            Stop();
        }
    }
    if (paused)
        mTurnPausedTime += frame;
}

void TurnClock::Listen(const engine::DisplayObject& bound)
{
    if (!engine::HasCurrent())
        return;
    // Bound to the board's view: removing the view ends the clock, and the clock's owner
    // cancels it (by destroying it) when it goes first.
    mListener = engine::Current().GetFrameListeners().Add([this] { Frame(); }, &bound);
}

void TurnClock::Cancel()
{
    if (engine::HasCurrent())
        mListener.Cancel();
}
} // namespace game
