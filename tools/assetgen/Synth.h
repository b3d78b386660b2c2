#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Sound synthesis for the game's effects and music: oscillators, envelopes, filters, a reverb,
// and a few instruments, all rendered offline at 44.1 kHz into float buffers.
namespace assetgen
{
constexpr int SAMPLE_RATE = 44100;

using Mono = std::vector<float>;

struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo(size_t frames = 0) : left(frames), right(frames) {}
    size_t Frames() const { return left.size(); }
    // Adds `voice` from frame `at` with the given pan (-1 left .. 1 right). With `wrap`, what
    // runs past the end continues at the start, which is how a loop's tails reach its beginning.
    void Mix(const Mono& voice, size_t at, double gain, double pan, bool wrap);
};

double MidiToHz(double note);

// Deterministic white noise in [-1, 1].
class Noise
{
  public:
    explicit Noise(uint32_t seed) : mState(seed ? seed : 1) {}
    double Next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return static_cast<double>(mState) / 2147483648.0 - 1.0;
    }

  private:
    uint32_t mState;
};

// RBJ biquad.
class Biquad
{
  public:
    enum class Kind
    {
        LowPass,
        HighPass,
        BandPass
    };
    Biquad(Kind kind, double hz, double q);
    void Set(Kind kind, double hz, double q);
    double Process(double x);

  private:
    double mB0 = 1, mB1 = 0, mB2 = 0, mA1 = 0, mA2 = 0;
    double mX1 = 0, mX2 = 0, mY1 = 0, mY2 = 0;
};

// A stereo reverb after the classic eight-comb, four-allpass design.
class Reverb
{
  public:
    Reverb(double roomSize, double damping);
    void Process(double in, double& outLeft, double& outRight);

  private:
    struct Comb
    {
        std::vector<double> buffer;
        size_t index = 0;
        double store = 0;
    };
    struct Allpass
    {
        std::vector<double> buffer;
        size_t index = 0;
    };
    double RunComb(Comb& c, double in);
    double RunAllpass(Allpass& a, double in);

    std::vector<Comb> mCombsL, mCombsR;
    std::vector<Allpass> mAllpassL, mAllpassR;
    double mFeedback, mDamping;
};

// Adds a reverb of `dry` to it, treating the buffer as an endless loop: the reverb runs over the
// loop twice and keeps the second pass, so the tail of the end is heard at the start exactly as
// it would be when the loop repeats.
void LoopReverb(Stereo& dry, double wet, double roomSize, double damping);

// Scales to the given peak and softens any overs; the same gain applies everywhere.
void Normalise(Stereo& s, double peak);

// Instruments: one note each, as a mono buffer that includes its release.
Mono Bell(double hz, double seconds, double velocity);    // FM bell, bright and clear
Mono Marimba(double hz, double seconds, double velocity); // soft mallet
Mono Pad(double hz, double seconds, double velocity);     // detuned saws, slow swell
Mono Pluck(double hz, double seconds, double velocity, double brightness);
Mono Bass(double hz, double seconds, double velocity);
Mono Kick(double velocity);
Mono Clap(double velocity, uint32_t seed);
Mono HiHat(double velocity, double seconds, uint32_t seed);
Mono Shaker(double velocity, uint32_t seed);
} // namespace assetgen
