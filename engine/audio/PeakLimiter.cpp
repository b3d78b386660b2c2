/*
 * Scales each frame by one gain shared by its channels and carried between calls, so consecutive
 * blocks need the same object, in order.
 */
#include "engine/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine
{
PeakLimiter::PeakLimiter(double ceiling, double releaseMs, int sampleRate)
    : mCeiling(ceiling),
      mRelease(1 - std::exp(-1000.0 / (std::max(1.0, releaseMs) * std::max(1, sampleRate))))
{
}

void PeakLimiter::Process(float* samples, size_t frames, int channels)
{
    if (!samples || channels <= 0)
        return;
    for (size_t f = 0; f < frames; ++f)
    {
        float* frame = samples + f * static_cast<size_t>(channels);
        double peak = 0;
        for (int c = 0; c < channels; ++c)
            peak = std::max(peak, static_cast<double>(std::fabs(frame[c])));
        // Recovery comes before the peak test, so a gain that has just risen is still cut for this
        // frame.
        mGain += (1 - mGain) * mRelease;
        // With ceiling 0.8 and gain 1, a peak of 1.6 drops the gain to 0.5.
        if (peak * mGain > mCeiling)
            mGain = mCeiling / peak;
        if (mGain < 1)
            for (int c = 0; c < channels; ++c)
                frame[c] = static_cast<float>(frame[c] * mGain);
    }
}
} // namespace engine
