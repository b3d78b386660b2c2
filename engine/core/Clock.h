#pragma once

#include <cstdint>
#include <ctime>
#include <random>

namespace engine
{
struct LocalDate
{
    int year = 1970, month = 1, day = 1; // month 1-12
    int hour = 0, minute = 0, second = 0;
    int dayOfYear = 1; // 1 for 1 January, up to 366
};

// The one clock of the engine. NowMs is milliseconds since the engine started. In the
// window it follows real time (only main reads the real clock and feeds it in) except for
// the time the application was away (suspended, or the computer asleep: see LoopTime), which
// the loop leaves out; headless it is virtual and moves only when the driver advances it.
// The calendar (TimeSeconds, Local) is the start date (real, or given on the command line)
// plus the elapsed time and the time left out, so dates stay true after an absence.
class Clock
{
  public:
    // startEpochSeconds: the wall-clock time at NowMs() == 0; the local date uses the
    // machine's time zone, except when a fixed start date was given (then it is taken as local).
    explicit Clock(int64_t startEpochSeconds = 0);
    double NowMs() const { return mNowMs; }
    void Advance(double ms) { mNowMs += ms; }
    void Set(double nowMs) { mNowMs = nowMs; }
    // Real time that passed without the engine's clock: it counts for the calendar only.
    void LeaveOut(double ms)
    {
        if (ms > 0)
            mAwayMs += ms;
    }
    double AwayMs() const { return mAwayMs; }
    // Current time in whole seconds since the Unix epoch.
    int64_t TimeSeconds() const;
    LocalDate Local() const;
    // Fixes the local date at NowMs() == 0 to the given date and time (no time zone applied).
    void SetStartLocal(const LocalDate& date);

  private:
    double mNowMs = 0;
    double mAwayMs = 0;
    int64_t mStartEpoch = 0;
    bool mFixedLocal = false;
    // The fixed start date as seconds of a zone-less calendar (days since 1970-01-01 * 86400
    // plus the time of day), so adding elapsed time never meets a daylight-saving change.
    int64_t mStartLocalSeconds = 0;
};

// One seeded uniform generator for the whole program.
class Random
{
  public:
    explicit Random(uint64_t seed);
    void Seed(uint64_t seed);
    // Uniform in [lo, hi], both included (lo > hi is read as [hi, lo]).
    int Int(int lo, int hi);
    uint64_t SeedValue() const { return mSeed; }

  private:
    uint64_t mSeed;
    std::mt19937_64 mGen;
};
} // namespace engine
