/*
 * Turns note parameters into sample buffers and combines them into a finished stereo sound. An
 * instrument sizes its mono buffer in seconds, then computes each sample from the time t, shaping
 * oscillators or noise with an envelope and often a filter. Stereo::Mix adds those buffers into a
 * stereo one; LoopReverb and Normalise then work on the whole mix, with Normalise last because the
 * reverb changes the peak. Phases, filters and noise live inside each call, so equal arguments
 * give equal samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen
{
namespace
{
constexpr double TAU = 2 * std::numbers::pi;

size_t Frames(double seconds)
{
    // Negative lengths become 0 before the cast, because converting a negative double to size_t is
    // undefined. Fractions of a frame are dropped: 0.25 s gives 11025 frames.
    return static_cast<size_t>(std::max(0.0, seconds) * SAMPLE_RATE);
}

// Attack, hold at full level, then an exponential release; 0 after `total` seconds.
double Envelope(double t, double attack, double hold, double release)
{
    if (t < 0)
        return 0;
    // An attack of 0 skips this branch, so it never divides by zero. `release` has no such guard
    // and must be above 0.
    if (t < attack)
        return t / attack;
    if (t < attack + hold)
        return 1;
    const double r = t - attack - hold;
    // exp(-5) is about -43 dB; the tail is cut to zero there with a short linear end.
    const double level = std::exp(-5.0 * r / release);
    // The linear end takes a further tenth of `release`, so silence comes at attack + hold + 1.1 *
    // release. Callers that want the whole tail must size their buffers for that.
    return r < release ? level : std::max(0.0, level * (1.0 - (r - release) / (release * 0.1)));
}

// A band-limited sawtooth by polyBLEP.
double PolyBlep(double t, double dt)
{
    // Returns just the correction to subtract from a plain saw 2t - 1, where t is the phase in
    // 0..1 and dt its step per sample. At t = 0 the saw is -1 and the correction -1; just before
    // the wrap both are near 1. The result is about 0 on both sides, which smooths the jump that
    // would alias.
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt)
    {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
} // namespace

void Stereo::Mix(const Mono& voice, size_t at, double gain, double pan, bool wrap)
{
    // Constant-power pan.
    const double angle = (pan + 1) * std::numbers::pi / 4;
    // The factor sqrt2 makes pan 0 leave both channels at `gain`; pan -1 gives the left 1.41 *
    // gain and the right 0, and the summed power stays the same.
    const double gl = gain * std::cos(angle) * std::numbers::sqrt2,
                 gr = gain * std::sin(angle) * std::numbers::sqrt2;
    const size_t n = Frames();
    // The last few samples of a voice ramp to zero, so a voice cut at its buffer's end never clicks.
    const size_t ramp = std::min<size_t>(64, voice.size());
    for (size_t i = 0; i < voice.size(); ++i)
    {
        const size_t remaining = voice.size() - i;
        const double declick = remaining < ramp ? static_cast<double>(remaining) / ramp : 1.0;
        size_t j = at + i;
        if (j >= n)
        {
            // Without wrap every later sample would also fall outside, so the loop ends. The n ==
            // 0 test also keeps the modulo below from dividing by zero.
            if (!wrap || n == 0)
                break;
            // Modulo lets a voice longer than the loop go round several times; with n = 100 and at
            // = 95, sample 10 lands on frame 5.
            j %= n;
        }
        left[j] += static_cast<float>(voice[i] * gl * declick);
        right[j] += static_cast<float>(voice[i] * gr * declick);
    }
}

double MidiToHz(double note)
{
    // Note 69 is 440 Hz and 12 steps double it, so 84 gives about 1046.5 Hz. Fractional notes work
    // too.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

Biquad::Biquad(Kind kind, double hz, double q)
{
    Set(kind, hz, q);
}

// Replaces the coefficients but keeps the sample history, so a running filter can be retuned
// mid-note, as Pluck does. `q` must not be 0.
void Biquad::Set(Kind kind, double hz, double q)
{
    // The clamp to 10..19845 Hz keeps the cutoff below half the sample rate, whatever a caller's
    // sweep asks for.
    const double w0 = TAU * std::clamp(hz, 10.0, SAMPLE_RATE * 0.45) / SAMPLE_RATE;
    const double alpha = std::sin(w0) / (2 * q), cw = std::cos(w0);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (kind)
    {
    case Kind::LowPass:
        b0 = (1 - cw) / 2;
        b1 = 1 - cw;
        b2 = (1 - cw) / 2;
        break;
    case Kind::HighPass:
        b0 = (1 + cw) / 2;
        b1 = -(1 + cw);
        b2 = (1 + cw) / 2;
        break;
    case Kind::BandPass:
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
        break;
    }
    // Dividing by a0 here spares Process a division on each sample.
    const double a0 = 1 + alpha;
    mB0 = b0 / a0;
    mB1 = b1 / a0;
    mB2 = b2 / a0;
    mA1 = -2 * cw / a0;
    mA2 = (1 - alpha) / a0;
}

double Biquad::Process(double x)
{
    const double y = mB0 * x + mB1 * mX1 + mB2 * mX2 - mA1 * mY1 - mA2 * mY2;
    // The older slot must be filled before the newer one is overwritten. Samples have to arrive in
    // order, one call each.
    mX2 = mX1;
    mX1 = x;
    mY2 = mY1;
    mY1 = y;
    return y;
}

// `roomSize` is the comb feedback and must stay below 1 for the echoes to die away; `damping`
// between 0 and 1 makes high frequencies fade sooner.
Reverb::Reverb(double roomSize, double damping) : mFeedback(roomSize), mDamping(damping)
{
    const size_t combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const size_t allpasses[] = {556, 441, 341, 225};
    // Right-hand delays are 23 samples longer than the left, so one mono input comes out different
    // on each side and sounds wide.
    const size_t spread = 23;
    for (size_t n : combs)
    {
        mCombsL.push_back({std::vector<double>(n), 0, 0});
        mCombsR.push_back({std::vector<double>(n + spread), 0, 0});
    }
    for (size_t n : allpasses)
    {
        mAllpassL.push_back({std::vector<double>(n), 0});
        mAllpassR.push_back({std::vector<double>(n + spread), 0});
    }
}

double Reverb::RunComb(Comb& c, double in)
{
    // Reading before writing makes the delay equal the buffer length. `store` is a one-pole
    // low-pass inside the feedback path, so each trip round loses some treble.
    const double out = c.buffer[c.index];
    c.store = out * (1 - mDamping) + c.store * mDamping;
    c.buffer[c.index] = in + c.store * mFeedback;
    c.index = (c.index + 1) % c.buffer.size();
    return out;
}

double Reverb::RunAllpass(Allpass& a, double in)
{
    // An input of 1 gives -1 at once, then 1, 0.5, 0.25 and so on, one buffer length apart, which
    // thickens the echoes from the combs.
    const double buffered = a.buffer[a.index];
    const double out = buffered - in;
    a.buffer[a.index] = in + buffered * 0.5;
    a.index = (a.index + 1) % a.buffer.size();
    return out;
}

// The combs run side by side on the same input and are summed; the allpasses then run one after
// another on that sum.
void Reverb::Process(double in, double& outLeft, double& outRight)
{
    double l = 0, r = 0;
    for (auto& c : mCombsL)
        l += RunComb(c, in);
    for (auto& c : mCombsR)
        r += RunComb(c, in);
    for (auto& a : mAllpassL)
        l = RunAllpass(a, l);
    for (auto& a : mAllpassR)
        r = RunAllpass(a, r);
    outLeft = l;
    outRight = r;
}

void LoopReverb(Stereo& dry, double wet, double roomSize, double damping)
{
    Reverb reverb(roomSize, damping);
    const size_t n = dry.Frames();
    Stereo out(n);
    // The first pass only fills the delay lines. The reverb must not be reset between passes, or
    // the loop's start would lose the tail of its end.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i)
        {
            double l, r;
            // The small input gain offsets the build-up from eight summed, feeding-back combs.
            // `wet` scales the reverb alone; the dry signal stays at full level.
            reverb.Process(0.015 * (dry.left[i] + dry.right[i]), l, r);
            if (pass == 1)
            {
                out.left[i] = static_cast<float>(dry.left[i] + wet * l);
                out.right[i] = static_cast<float>(dry.right[i] + wet * r);
            }
        }
    dry = std::move(out);
}

void Normalise(Stereo& s, double peak)
{
    // The tiny floor avoids dividing by zero, so a silent buffer stays silent.
    float top = 1e-9f;
    for (size_t i = 0; i < s.Frames(); ++i)
        top = std::max({top, std::fabs(s.left[i]), std::fabs(s.right[i])});
    // One gain for both channels keeps the stereo balance. It raises quiet sounds as well as
    // lowering loud ones: a top of 1.6 with peak 0.8 gives 0.5.
    const double gain = peak / top;
    for (auto* ch : {&s.left, &s.right})
        for (float& v : *ch)
            v = static_cast<float>(v * gain);
}

Mono Bell(double hz, double seconds, double velocity)
{
    const double release = 1.6;
    Mono out(Frames(seconds + release));
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double env = Envelope(t, 0.003, 0.0, seconds + release * 0.6);
        // The modulation depth falls from 2.5 to 0.3, so the strike is bright and the ring nearly
        // pure. The 3.5 ratio below adds partials between the harmonics, such as 4.5 times hz.
        const double index = 2.2 * std::exp(-t * 6.0) + 0.3;
        const double mod = std::sin(TAU * hz * 3.5 * t) * index;
        const double tone =
            std::sin(TAU * hz * t + mod) + 0.25 * std::sin(TAU * hz * 2.0 * t) * std::exp(-t * 3);
        out[i] = static_cast<float>(tone * env * velocity * 0.5);
    }
    return out;
}

Mono Marimba(double hz, double seconds, double velocity)
{
    const double release = 0.9;
    Mono out(Frames(seconds * 0.5 + release));
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double attack = std::min(1.0, t / 0.002);
        const double body = std::sin(TAU * hz * t) * std::exp(-t * 4.5);
        const double over = 0.35 * std::sin(TAU * hz * 3.98 * t) * std::exp(-t * 18);
        const double knock = 0.12 * std::sin(TAU * hz * 9.1 * t) * std::exp(-t * 60);
        // The attack is 0 because `attack` above already shapes the onset. The buffer stops where
        // the linear end would begin, leaving the last step to the ramp in Stereo::Mix.
        const double tail = Envelope(t, 0.0, seconds * 0.5, release);
        out[i] = static_cast<float>((body + over + knock) * attack * tail * velocity * 0.5);
    }
    return out;
}

Mono Pad(double hz, double seconds, double velocity)
{
    const double attack = 0.45, release = 0.7;
    Mono out(Frames(seconds + release * 1.1));
    // Offsets in semitones: at 440 Hz the saws run near 437.2, 440 and 443.1, and beat slowly
    // against each other.
    const double detune[] = {-0.11, 0.0, 0.12};
    double phase[3] = {0.0, 0.31, 0.67};
    Biquad lp(Biquad::Kind::LowPass, 1400, 0.7);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double sum = 0;
        for (int v = 0; v < 3; ++v)
        {
            const double f = hz * std::pow(2.0, detune[v] / 12.0);
            const double dt = f / SAMPLE_RATE;
            sum += 2.0 * phase[v] - 1.0 - PolyBlep(phase[v], dt);
            phase[v] += dt;
            // Subtracting 1 instead of resetting to 0 keeps the fraction, so the pitch stays
            // exact.
            if (phase[v] >= 1)
                phase[v] -= 1;
        }
        // A note shorter than the 0.45 s attack gets no hold but still swells for the full attack,
        // so its release is cut by the buffer's end.
        const double env = Envelope(t, attack, std::max(0.0, seconds - attack), release);
        out[i] = static_cast<float>(lp.Process(sum / 3) * env * velocity * 0.35);
    }
    return out;
}

Mono Pluck(double hz, double seconds, double velocity, double brightness)
{
    const double release = 0.25;
    Mono out(Frames(seconds + release));
    Biquad lp(Biquad::Kind::LowPass, 4000, 0.9);
    double phase = 0, phase2 = 0.5;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // Retuning every 32 samples, about 0.7 ms, saves trigonometry yet sounds smooth. At 440 Hz
        // and brightness 0.5 the cutoff falls from 2940 towards 960 Hz. Sample 0 retunes too, so
        // the constructor's 4000 Hz is never heard.
        if (i % 32 == 0)
            lp.Set(Biquad::Kind::LowPass, hz * (1.5 + brightness * 9.0 * std::exp(-t * 14)) + 300, 0.9);
        const double dt = hz / SAMPLE_RATE;
        const double saw = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        const double saw2 = 2.0 * phase2 - 1.0 - PolyBlep(phase2, dt * 1.004);
        phase += dt;
        if (phase >= 1)
            phase -= 1;
        phase2 += dt * 1.004;
        if (phase2 >= 1)
            phase2 -= 1;
        // The first envelope is the string's own decay, the second the release of the key after
        // `seconds`; their product follows whichever is quieter.
        const double env = Envelope(t, 0.002, 0.0, seconds * 0.8 + 0.08) * Envelope(t, 0, seconds, release);
        out[i] = static_cast<float>(lp.Process(0.5 * (saw + saw2)) * env * velocity * 0.4);
    }
    return out;
}

Mono Bass(double hz, double seconds, double velocity)
{
    const double release = 0.08;
    Mono out(Frames(seconds + release * 1.2));
    Biquad lp(Biquad::Kind::LowPass, 900, 0.8);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double s = std::sin(TAU * hz * t);
        // tanh flattens the sine and adds odd harmonics; the second sine supplies the octave
        // above.
        const double tone = std::tanh(1.8 * s) * 0.8 + 0.2 * std::sin(TAU * hz * 2 * t);
        const double env =
            Envelope(t, 0.004, std::max(0.0, seconds - 0.004), release) * (0.75 + 0.25 * std::exp(-t * 8));
        out[i] = static_cast<float>(lp.Process(tone) * env * velocity * 0.55);
    }
    return out;
}

Mono Kick(double velocity)
{
    Mono out(Frames(0.38));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The pitch drops from 156 towards 46 Hz, so phase is accumulated as in Pad and Pluck.
        const double f = 46 + 110 * std::exp(-t * 32);
        phase += f / SAMPLE_RATE;
        const double env = std::min(1.0, t / 0.0015) * std::exp(-t * 11) * (1.0 - t / 0.38);
        out[i] = static_cast<float>(std::sin(TAU * phase) * env * velocity * 0.9);
    }
    return out;
}

Mono Clap(double velocity, uint32_t seed)
{
    Mono out(Frames(0.25));
    Noise noise(seed);
    Biquad bp(Biquad::Kind::BandPass, 1500, 1.2);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // Three quick bursts then a short tail, as hands clapping slightly apart.
        double env = std::exp(-t * 22);
        // Taking the larger value lets a burst rise above the tail: at 11 ms the tail is near 0.79
        // and the second burst lifts it to 1.
        for (double b : {0.0, 0.011, 0.022})
            if (t >= b && t < b + 0.01)
                env = std::max(env, std::exp(-(t - b) * 200));
        env *= std::min(1.0, t / 0.0008) * (1.0 - t / 0.25);
        out[i] = static_cast<float>(bp.Process(noise.Next()) * env * velocity * 1.4);
    }
    return out;
}

Mono HiHat(double velocity, double seconds, uint32_t seed)
{
    Mono out(Frames(seconds));
    Noise noise(seed);
    Biquad hp(Biquad::Kind::HighPass, 7000, 0.8);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // Decay is scaled by `seconds`, so short and long hats fade by the same amount over their
        // length. A length of 0 gives an empty buffer and never reaches this division.
        const double env = std::min(1.0, t / 0.0008) * std::exp(-t * 5.0 / seconds) * (1.0 - t / seconds);
        out[i] = static_cast<float>(hp.Process(noise.Next()) * env * velocity * 0.35);
    }
    return out;
}

Mono Shaker(double velocity, uint32_t seed)
{
    Mono out(Frames(0.09));
    Noise noise(seed);
    Biquad bp(Biquad::Kind::BandPass, 5500, 1.5);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The half sine is zero at both ends, so there is no click; the decay moves the peak from
        // 45 ms to about 30 ms.
        const double env = std::sin(std::numbers::pi * t / 0.09) * std::exp(-t * 20);
        out[i] = static_cast<float>(bp.Process(noise.Next()) * env * velocity * 0.3);
    }
    return out;
}
} // namespace assetgen
