/*
 * Checks when timers and per-frame listeners run, on a headless engine stepped by hand. Advance
 * moves the engine's clock in frames of 1000/60 ms, and the callbacks bump counters or log strings
 * that the test compares afterwards. Handles end a callback early, and so does the end of the
 * object it is bound to. The callbacks capture the test's locals by reference, which works because
 * TearDown destroys the engine without advancing it again.
 */
#include "engine/anim/Timers.h"

#include "../system/HeadlessEngine.h"

#include "engine/display/Group.h"

#include <string>
#include <vector>

namespace
{
using engine::test::HeadlessEngineTest;

class TimersTest : public HeadlessEngineTest
{
  protected:
    engine::Timers& T() { return Eng().GetTimers(); }
    engine::FrameListeners& L() { return Eng().GetFrameListeners(); }
};

TEST_F(TimersTest, OneShotFiresOnTheFirstFramePastItsTimeWithTheFrameTimeAsClock)
{
    std::vector<double> firedAt;
    T().After(20, [&] { firedAt.push_back(Now()); });
    Eng().Advance(Frame(1)); // 16.7 ms: not yet
    EXPECT_TRUE(firedAt.empty());
    // Frame 2, at 33.3 ms, is the first past 20 ms. The clock read inside the callback must show
    // that frame's time, not the 20 ms asked for nor the 116.7 ms where this call ends.
    Eng().Advance(100);
    ASSERT_EQ(firedAt.size(), 1u);
    EXPECT_DOUBLE_EQ(firedAt[0], Frame(2));
    EXPECT_EQ(T().Count(), 0u);
}

TEST_F(TimersTest, ADelayEndingExactlyOnAFrameFiresOnThatFrame)
{
    int fired = 0;
    // Due time and frame time are both 50 ms, so a timer counts as due when they are equal; a
    // strict comparison would fire it one frame late.
    T().After(Frame(3), [&] { ++fired; });
    Eng().Advance(Frame(2));
    EXPECT_EQ(fired, 0);
    Eng().Advance(Frame(1));
    EXPECT_EQ(fired, 1);
}

TEST_F(TimersTest, ShortRepeatFiresOncePerFrameAndIterationsLimitIt)
{
    int everyMs = 0, threeTimes = 0;
    T().Every(1, [&] { ++everyMs; });
    T().Every(
        1, [&] { ++threeTimes; }, 3);
    Eng().Advance(1000);
    // 1000 ms is 60 frames. The 1 ms repeat fires once in each and does not catch up on the
    // periods that passed between frames.
    EXPECT_EQ(everyMs, 60);
    EXPECT_EQ(threeTimes, 3);
    EXPECT_EQ(T().Count(), 1u);
}

TEST_F(TimersTest, LongerRepeatKeepsItsAverageRate)
{
    int fired = 0;
    T().Every(100, [&] { ++fired; });
    Eng().Advance(1000);
    // 100 ms is six frames, so the tenth firing falls on the last frame at 1000 ms; any drift from
    // frame to frame would lose it.
    EXPECT_EQ(fired, 10);
}

TEST_F(TimersTest, CancelStopsItAndStaleHandlesAreHarmless)
{
    int a = 0, b = 0;
    engine::TimerHandle once = T().After(10, [&] { ++a; });
    Eng().Advance(50);
    ASSERT_EQ(a, 1);
    engine::TimerHandle repeat = T().Every(10, [&] { ++b; });
    once.Cancel(); // already fired: must not touch the newer timer
    once.Cancel();
    Eng().Advance(Frame(1));
    EXPECT_EQ(b, 1);
    repeat.Cancel();
    Eng().Advance(500);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(T().Count(), 0u);
}

TEST_F(TimersTest, ACallbackMayCancelItselfAndOthersOfTheSameFrame)
{
    int a = 0, b = 0;
    // Declared ahead of the callbacks, which reach the handles by reference and so see the values
    // assigned further down.
    engine::TimerHandle first, second;
    first = T().Every(1,
                      [&]
                      {
                          ++a;
                          first.Cancel();
                          second.Cancel();
                      });
    second = T().Every(1, [&] { ++b; });
    Eng().Advance(200);
    EXPECT_EQ(a, 1);
    // Both timers are due in frame 1 and the first added runs first, so the second is cancelled
    // when already due and still must not run.
    EXPECT_EQ(b, 0);
}

TEST_F(TimersTest, WhatACallbackAddsRunsFromTheNextFrame)
{
    std::vector<std::string> order;
    L().Add(
        [&]
        {
            if (Eng().FrameCount() == 1)
            {
                order.push_back("listener adds");
                T().After(0, [&] { order.push_back("timer " + std::to_string(Eng().FrameCount())); });
                L().Add([&] { order.push_back("listener2 " + std::to_string(Eng().FrameCount())); });
            }
        });
    Eng().Advance(Frame(2));
    // Even a zero delay waits for frame 2, and in that frame the listener runs ahead of the timer.
    EXPECT_EQ(order, (std::vector<std::string>{"listener adds", "listener2 2", "timer 2"}));
}

TEST_F(TimersTest, ListenersRunEveryFrameUntilCancelledEvenFromInside)
{
    int calls = 0;
    engine::ListenerHandle h;
    h = L().Add(
        [&]
        {
            if (++calls == 5)
                h.Cancel();
        });
    Eng().Advance(1000);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(L().Count(), 0u);
}

TEST_F(TimersTest, RemovingTheBoundObjectEndsItsTimersAndListeners)
{
    auto* group = Eng().Root().New<engine::Group>();
    int timer = 0, listener = 0, free = 0;
    // Zero iterations sets no limit, so only the group's removal after two frames stops this
    // timer, while the unbound one goes on to five.
    T().Every(
        1, [&] { ++timer; }, 0, group);
    L().Add([&] { ++listener; }, group);
    T().Every(1, [&] { ++free; });
    Eng().Advance(Frame(2));
    group->RemoveSelf();
    Eng().Advance(Frame(3));
    EXPECT_EQ(timer, 2);
    EXPECT_EQ(listener, 2);
    EXPECT_EQ(free, 5);
    EXPECT_EQ(T().Count(), 1u);
    EXPECT_EQ(L().Count(), 0u);
}

TEST_F(TimersTest, DestroyingABoundObjectWithoutRemovingItAlsoEndsThem)
{
    auto group = std::make_unique<engine::Group>();
    int fired = 0;
    T().Every(
        1, [&] { ++fired; }, 0, group.get());
    group.reset();
    Eng().Advance(100);
    EXPECT_EQ(fired, 0);
}

TEST(TimersNoEngineTest, AHandleOutlivingItsTimersCancelsNothing)
{
    // Declared outside the block so that it outlives the timers it points to.
    engine::TimerHandle h;
    {
        engine::Timers timers;
        h = timers.After(10, [] {});
    }
    h.Cancel(); // the timers are gone: must not touch freed memory
    EXPECT_FALSE(h);
}
} // namespace
