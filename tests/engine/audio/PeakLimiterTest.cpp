#include "engine/audio/PeakLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
using engine::PeakLimiter;

constexpr int RATE = 44100;

// Stereo frames of a sine at `amplitude`, `seconds` long.
std::vector<float> Sine(double amplitude, double seconds, double hz = 440)
{
    std::vector<float> out;
    const auto frames = static_cast<size_t>(seconds * RATE);
    for (size_t i = 0; i < frames; ++i)
    {
        const auto v = static_cast<float>(
            amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / RATE));
        out.push_back(v);
        out.push_back(-v);
    }
    return out;
}

double Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX)
{
    double peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(s[i])));
    return peak;
}

// Sums that pass full scale (several effects over the music) come out below the ceiling,
// however loud; what stays below it is not touched.
TEST(PeakLimiterTest, NoSamplePassesTheCeilingAndQuietMixesPassUnchanged)
{
    for (const double amplitude : {0.5, 0.84, 1.0, 2.7})
    {
        PeakLimiter limiter(PeakLimiter::DEFAULT_CEILING, PeakLimiter::DEFAULT_RELEASE_MS, RATE);
        std::vector<float> s = Sine(amplitude, 0.5);
        const std::vector<float> in = s;
        limiter.Process(s.data(), s.size() / 2, 2);
        EXPECT_LE(Peak(s), PeakLimiter::DEFAULT_CEILING + 1e-6) << amplitude;
        if (amplitude < PeakLimiter::DEFAULT_CEILING)
            EXPECT_EQ(s, in) << amplitude;
        else // the level is held, not crushed: the peaks stay near the ceiling
            EXPECT_GT(Peak(s, s.size() / 2), 0.95 * PeakLimiter::DEFAULT_CEILING) << amplitude;
    }
    EXPECT_LT(20 * std::log10(PeakLimiter::DEFAULT_CEILING), -1.0);
}

// After a loud burst the gain comes back over the release time, so quiet music after a
// capture chime is at its own level again a moment later.
TEST(PeakLimiterTest, GainRecoversAfterABurst)
{
    PeakLimiter limiter(PeakLimiter::DEFAULT_CEILING, PeakLimiter::DEFAULT_RELEASE_MS, RATE);
    std::vector<float> burst = Sine(2.0, 0.05);
    limiter.Process(burst.data(), burst.size() / 2, 2);
    EXPECT_NEAR(limiter.Gain(), PeakLimiter::DEFAULT_CEILING / 2.0, 0.02);

    std::vector<float> quiet = Sine(0.3, 1.0);
    limiter.Process(quiet.data(), quiet.size() / 2, 2);
    EXPECT_GT(limiter.Gain(), 0.999);
    const size_t lastTenth = quiet.size() * 9 / 10;
    EXPECT_NEAR(Peak(quiet, lastTenth), 0.3, 0.001);
}
} // namespace
