/*
 * Pins the calendar clock and the seeded random generator to exact values. The clock tests start a
 * Clock, move it by milliseconds and read back either local date fields or whole epoch seconds, so
 * carries over days, months and years are checked without waiting. The random tests compare draws
 * between seeds, against a recorded sequence and against the limits of the requested range.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

namespace
{
using engine::Clock;
using engine::LocalDate;
using engine::Random;

LocalDate Date(int y, int mo, int d, int h, int mi, int s)
{
    LocalDate date;
    date.year = y;
    date.month = mo;
    date.day = d;
    date.hour = h;
    date.minute = mi;
    date.second = s;
    return date;
}

TEST(ClockTest, FixedStartDatePlusElapsedTime)
{
    struct Case
    {
        LocalDate start;
        double elapsedMs;
        LocalDate expected;
        // Counted from 1, and kept apart from expected because Date() never fills in that field.
        int dayOfYear;
    };
    // 45'999 ms after 23:59:30 is 45 whole seconds, the last 999 ms being dropped, which gives
    // 00:00:15 on day 1 of the next year. The last two rows add an hour to 28 February: 2024 has a
    // 29th, while 2100, divisible by 100 but not by 400, goes straight to 1 March. Both land on
    // day 60.
    const Case cases[] = {
        {Date(2024, 3, 10, 12, 0, 0), 0, Date(2024, 3, 10, 12, 0, 0), 70},
        {Date(2024, 12, 31, 23, 59, 30), 45'999, Date(2025, 1, 1, 0, 0, 15), 1},
        {Date(2024, 12, 31, 8, 0, 0), 0, Date(2024, 12, 31, 8, 0, 0), 366},
        {Date(2023, 12, 31, 8, 0, 0), 0, Date(2023, 12, 31, 8, 0, 0), 365},
        {Date(2024, 2, 28, 23, 0, 0), 3'600'000, Date(2024, 2, 29, 0, 0, 0), 60},
        {Date(2100, 2, 28, 23, 0, 0), 3'600'000, Date(2100, 3, 1, 0, 0, 0), 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.start.year << "-" << c.start.month << "-" << c.start.day << " +" << c.elapsedMs);
        Clock clock(0);
        clock.SetStartLocal(c.start);
        clock.Set(c.elapsedMs);
        const LocalDate got = clock.Local();
        EXPECT_EQ(got.year, c.expected.year);
        EXPECT_EQ(got.month, c.expected.month);
        EXPECT_EQ(got.day, c.expected.day);
        EXPECT_EQ(got.hour, c.expected.hour);
        EXPECT_EQ(got.minute, c.expected.minute);
        EXPECT_EQ(got.second, c.expected.second);
        EXPECT_EQ(got.dayOfYear, c.dayOfYear);
    }
}

TEST(ClockTest, TimeSecondsCountsWholeSecondsFromTheStart)
{
    Clock clock(1'700'000'000);
    EXPECT_EQ(clock.TimeSeconds(), 1'700'000'000);
    // 999.9 ms is still short of a second. The 0.1 added next completes it, so fractions must
    // survive from one call to the next.
    clock.Advance(999.9);
    EXPECT_EQ(clock.TimeSeconds(), 1'700'000'000);
    clock.Advance(0.1);
    EXPECT_EQ(clock.TimeSeconds(), 1'700'000'001);
}

TEST(RandomTest, ASeedGivesTheSameSequenceAndReseedingRestartsIt)
{
    Random a(42), b(42), c(43);
    std::vector<int> first, second, other;
    for (int i = 0; i < 50; ++i)
    {
        first.push_back(a.Int(1, 100));
        second.push_back(b.Int(1, 100));
        other.push_back(c.Int(1, 100));
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    a.Seed(42);
    // a is 50 draws in by now, so getting first[0] again shows that Seed rewinds the sequence.
    EXPECT_EQ(a.Int(1, 100), first[0]);
    EXPECT_EQ(a.SeedValue(), 42u);
}

TEST(RandomTest, DrawsArePinnedSoASeedPlaysTheSameGameEverywhere)
{
    // The generator and the rejection draw are both fully specified; these values may only
    // change together with every recorded seeded game.
    Random r(1);
    std::vector<int> got;
    for (int i = 0; i < 8; ++i)
        got.push_back(r.Int(1, 6));
    EXPECT_EQ(got, (std::vector<int>{3, 1, 1, 1, 1, 4, 3, 4}));
}

TEST(RandomTest, StaysInsideTheInclusiveRangeAndReachesBothEnds)
{
    Random r(7);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i)
    {
        const int v = r.Int(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        ++seen[v];
    }
    // With both bounds asserted on every draw, five distinct keys can only be -2 to 2, so both
    // ends were drawn.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Int(5, 5), 5);
    EXPECT_EQ(r.Int(9, 9), 9);
    // The whole int range has 2^32 values: no overflow in the span.
    for (int i = 0; i < 100; ++i)
        (void)r.Int(INT_MIN, INT_MAX);
    // Bounds given high first are accepted and still yield a value between them.
    const int reversed = r.Int(10, 1);
    EXPECT_GE(reversed, 1);
    EXPECT_LE(reversed, 10);
}
} // namespace
