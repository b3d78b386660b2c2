/*
 * Splits the real time between readings into a counted and an away part: Turn, Suspend and Resume
 * each book the gap since the last reading, and Take hands over the sums.
 */
#include "engine/core/LoopTime.h"

#include <algorithm>

namespace engine
{
void LoopTime::Start(double realMs)
{
    mLast = realMs;
    mSpan = {};
}

void LoopTime::Reach(double realMs)
{
    // A real clock that steps back (it should not) adds nothing.
    const double gap = std::max(0.0, realMs - mLast);
    mLast = std::max(mLast, realMs);
    const double counted = mSuspended ? 0 : std::min(gap, mLongestTurnMs);
    mSpan.countedMs += counted;
    mSpan.awayMs += gap - counted;
}

void LoopTime::Turn(double realMs)
{
    Reach(realMs);
}

void LoopTime::Suspend(double realMs)
{
    if (mSuspended)
        return;
    // Books the gap while the flag is still clear, so time up to here counts.
    Reach(realMs);
    mSuspended = true;
}

void LoopTime::Resume(double realMs)
{
    if (!mSuspended)
        return;
    Reach(realMs);
    mSuspended = false;
}

LoopTime::Span LoopTime::Take()
{
    const Span span = mSpan;
    mSpan = {};
    return span;
}
} // namespace engine
