#pragma once

#include <cstddef>

namespace engine
{
// Keeps a mix of float samples (full scale 1.0) at or below a ceiling. The gain drops at once
// to what the loudest sample of a frame needs, so no sample ever passes the ceiling, and
// comes back towards 1 over the release time; a mix that stays below the ceiling is left
// exactly as it is. It only works when the mix itself did not clip before it: the mixer
// therefore sums in float, where a sum above 1.0 keeps its shape.
class PeakLimiter
{
  public:
    // ceiling: linear full-scale fraction; releaseMs: time for the gain to recover most of
    // the way (1 - 1/e) back to 1.
    PeakLimiter(double ceiling, double releaseMs, int sampleRate);

    // Interleaved samples, `frames` frames of `channels` each, changed in place.
    void Process(float* samples, size_t frames, int channels);

    double Ceiling() const { return mCeiling; }
    double Gain() const { return mGain; }

    // -1.5 dBFS: below the -1 dBFS that a mix must not pass, with room for the
    // conversion to the device's format.
    static constexpr double DEFAULT_CEILING = 0.8414;
    static constexpr double DEFAULT_RELEASE_MS = 120;

  private:
    double mCeiling;
    double mRelease; // per-sample step of the gain back towards 1
    double mGain = 1;
};
} // namespace engine
