/*
 * Turns the engine's running milliseconds into calendar time and draws seeded random integers.
 * Both calendar readings add the elapsed and left-out time to a start point. The local date comes
 * from the machine's time zone or, once a start date is fixed, from plain day arithmetic without a
 * zone. Random results depend on the seed and on the order of draws.
 */
#include "engine/core/Clock.h"

#include <cmath>
#include <utility>

namespace engine
{
namespace
{
// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // Years count from March here, so a leap day falls at the end of its year: 1970-01-01 is taken
    // as month 10 of 1969 and still comes out as day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

LocalDate CivilFromSeconds(int64_t seconds)
{
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Division truncates toward zero, so times before 1970 borrow a day: -1 becomes day -1, second
    // 86399, which is 23:59:59 on 1969-12-31.
    if (rest < 0)
    {
        rest += 86400;
        --days;
    }
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int64_t y = yoe + era * 400 + (m <= 2);

    LocalDate out;
    out.year = static_cast<int>(y);
    out.month = m;
    out.day = d;
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    out.dayOfYear = static_cast<int>(days - DaysFromCivil(y, 1, 1) + 1);
    return out;
}
} // namespace

Clock::Clock(int64_t startEpochSeconds) : mStartEpoch(startEpochSeconds) {}

int64_t Clock::TimeSeconds() const
{
    // The sum is floored once, so 600 ms run plus 600 ms away gives 1 second, not 0.
    return mStartEpoch + static_cast<int64_t>(std::floor((mNowMs + mAwayMs) / 1000.0));
}

LocalDate Clock::Local() const
{
    const int64_t elapsed = static_cast<int64_t>(std::floor((mNowMs + mAwayMs) / 1000.0));
    if (mFixedLocal)
        return CivilFromSeconds(mStartLocalSeconds + elapsed);

    const time_t t = static_cast<time_t>(mStartEpoch + elapsed);
    tm parts{};
    // If the conversion fails, the date falls back to UTC.
    if (!localtime_r(&t, &parts))
        return CivilFromSeconds(mStartEpoch + elapsed);
    LocalDate out;
    out.year = parts.tm_year + 1900;
    out.month = parts.tm_mon + 1;
    out.day = parts.tm_mday;
    out.hour = parts.tm_hour;
    out.minute = parts.tm_min;
    out.second = parts.tm_sec;
    out.dayOfYear = parts.tm_yday + 1;
    return out;
}

void Clock::SetStartLocal(const LocalDate& date)
{
    mFixedLocal = true;
    mStartLocalSeconds = DaysFromCivil(date.year, date.month, date.day) * 86400 + date.hour * 3600LL +
                         date.minute * 60LL + date.second;
}

Random::Random(uint64_t seed) : mSeed(seed), mGen(seed) {}

void Random::Seed(uint64_t seed)
{
    mSeed = seed;
    mGen.seed(seed);
}

int Random::Int(int lo, int hi)
{
    if (lo > hi)
        std::swap(lo, hi);
    // Widened before subtracting: the full int range has a span of 2^32, which would overflow an
    // int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // Rejection: draws at or above the largest multiple of span would favour small values.
    // mt19937_64 is specified bit for bit, so a seed gives the same numbers everywhere.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t draw;
    do
        draw = mGen();
    while (draw >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(draw % span));
}
} // namespace engine
