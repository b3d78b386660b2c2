#include "engine/core/LoopTime.h"
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

namespace
{
using engine::Clock;
using engine::LoopTime;

// A loop's turns on a fake real clock, fed to an engine clock as the platforms' loops do.
struct FakeLoop
{
    LoopTime time{500};
    Clock clock{1'700'000'000};
    double real = 10'000;

    FakeLoop() { time.Start(real); }
    // Turns every `stepMs` for `ms` of real time, a step of the clock at each.
    void Run(double ms, double stepMs = 1000.0 / 60)
    {
        for (double end = real + ms; real + stepMs <= end + 1e-9;)
        {
            real += stepMs;
            time.Turn(real);
            Step();
        }
    }
    void Step()
    {
        const LoopTime::Span span = time.Take();
        clock.LeaveOut(span.awayMs);
        clock.Set(clock.NowMs() + span.countedMs);
    }
};

TEST(LoopTimeTest, TheClockLeavesOutTimeAwayAndTheCalendarKeepsIt)
{
    struct Case
    {
        const char* name;
        double awayMs;
        bool suspended; // told (hidden, minimised) rather than a silent gap
        bool framesWhileAway;
    };
    // 125 s is longer than a two-minute match.
    const Case cases[] = {
        {"hidden, no frames", 125'000, true, false},
        {"hidden, frames still coming", 125'000, true, true},
        {"a silent gap (asleep, frozen)", 125'000, false, false},
        {"a short absence", 4'000, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeLoop loop;
        loop.Run(2'000);
        const double before = loop.clock.NowMs();
        const int64_t calendarBefore = loop.clock.TimeSeconds();
        if (c.suspended)
            loop.time.Suspend(loop.real);
        if (c.framesWhileAway)
            loop.Run(c.awayMs);
        else
            loop.real += c.awayMs;
        if (c.suspended)
            loop.time.Resume(loop.real);
        loop.time.Turn(loop.real);
        loop.Step();
        // At most one long frame of the silent gap counts.
        EXPECT_LE(loop.clock.NowMs() - before, c.suspended ? 0 : 500);
        EXPECT_GE(loop.clock.NowMs(), before);
        loop.Run(1'000);
        EXPECT_NEAR(loop.clock.NowMs() - before, c.suspended ? 1'000 : 1'500, 20);
        // The calendar counts every second that really passed.
        EXPECT_NEAR(double(loop.clock.TimeSeconds() - calendarBefore), (c.awayMs + 1'000) / 1000, 1.0);
        EXPECT_NEAR(loop.clock.AwayMs() + loop.clock.NowMs(), 2'000 + c.awayMs + 1'000, 20);
    }
}

TEST(LoopTimeTest, BusyFramesAndRepeatedEventsCountWhole)
{
    FakeLoop loop;
    // Slow frames up to the longest turn count whole.
    loop.Run(3'000, 250);
    EXPECT_NEAR(loop.clock.NowMs(), 3'000, 1e-6);
    EXPECT_EQ(loop.clock.AwayMs(), 0);
    // A second suspend, or a resume without one, changes nothing; the clock never steps back.
    loop.time.Suspend(loop.real);
    loop.time.Suspend(loop.real + 1'000);
    loop.real += 2'000;
    loop.time.Resume(loop.real);
    loop.time.Resume(loop.real + 60'000);
    loop.time.Turn(loop.real + 100);
    loop.time.Turn(loop.real + 50);
    const LoopTime::Span span = loop.time.Take();
    EXPECT_EQ(span.countedMs, 100);
    EXPECT_EQ(span.awayMs, 2'000);
    EXPECT_FALSE(loop.time.Suspended());
}

// The local date follows the calendar: a day away is a day later.
TEST(LoopTimeTest, LocalDateAfterADayAway)
{
    Clock clock(0);
    engine::LocalDate start;
    start.year = 2026;
    start.month = 3;
    start.day = 1;
    start.hour = 20;
    clock.SetStartLocal(start);
    clock.Set(60'000);
    clock.LeaveOut(24 * 3'600'000.0);
    clock.LeaveOut(-5); // nothing
    const engine::LocalDate now = clock.Local();
    EXPECT_EQ(now.day, 2);
    EXPECT_EQ(now.hour, 20);
    EXPECT_EQ(now.minute, 1);
    EXPECT_EQ(clock.TimeSeconds(), 86'400 + 60);
}
} // namespace
