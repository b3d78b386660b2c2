/*
 * Renders the game's short effects from sines and filtered noise, and pairs each output path with
 * the function that renders it. The move sounds share one knock voice at two pitches, while the
 * capture chime layers bells, a sparkle and echoes. Voices are built in mono and become stereo
 * through Stereo::Mix, which also ramps out their last samples. The renderers here share no state
 * and use fixed noise seeds, so they can run in any order and repeat exactly.
 */
#include "Sounds.h"

#include <cmath>
#include <numbers>

namespace assetgen
{
namespace
{
constexpr double TAU = 2 * std::numbers::pi;

Stereo Centred(const Mono& voice, double gain)
{
    Stereo s(voice.size());
    // Pan 0 gives each channel exactly `gain`, since cos(45 degrees) times the square root of 2 is
    // 1.
    s.Mix(voice, 0, gain, 0, false);
    return s;
}

// A short wooden knock: a pitched body that bends down a little, an inharmonic overtone, and a
// click of filtered noise at the start.
Mono Tok(double hz, double overtone, double decay, uint32_t seed)
{
    Mono out(static_cast<size_t>(0.22 * SAMPLE_RATE));
    Noise noise(seed);
    Biquad bp(Biquad::Kind::BandPass, hz * 3, 2.0);
    double phase = 0, phase2 = 0;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double f = hz * (1.0 + 0.12 * std::exp(-t * 60));
        // The pitch moves, so phase is summed in cycles sample by sample; for 784 Hz, f starts
        // near 878 and settles at 784.
        phase += f / SAMPLE_RATE;
        phase2 += f * overtone / SAMPLE_RATE;
        const double body = std::sin(TAU * phase) * std::exp(-t / decay);
        const double over = 0.35 * std::sin(TAU * phase2) * std::exp(-t / (decay * 0.35));
        const double click = bp.Process(noise.Next()) * std::exp(-t * 400) * 0.8;
        const double attack = std::min(1.0, t / 0.0007);
        out[i] = static_cast<float>((body + over + click) * attack * 0.8);
    }
    return out;
}
} // namespace

Stereo ButtonClick()
{
    Mono out(static_cast<size_t>(0.09 * SAMPLE_RATE));
    Noise noise(3);
    Biquad hp(Biquad::Kind::HighPass, 2500, 0.7);
    for (size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The falling frequency multiplies t directly, so the heard pitch starts at 2000 Hz,
        // passes 1500 at 1/90 s and dips to about 1432 before settling back.
        const double ping = std::sin(TAU * (1500 + 500 * std::exp(-t * 90)) * t) * std::exp(-t * 70);
        const double body = 0.5 * std::sin(TAU * 620 * t) * std::exp(-t * 55);
        const double tick = hp.Process(noise.Next()) * std::exp(-t * 700);
        out[i] = static_cast<float>((0.6 * ping + body + 0.7 * tick) * std::min(1.0, t / 0.0005) * 0.7);
    }
    return Centred(out, 1.0);
}

Stereo PlayerMoveTok()
{
    return Centred(Tok(784, 2.76, 0.045, 5), 0.9);
}

Stereo ComputerMoveTok()
{
    return Centred(Tok(523, 3.42, 0.06, 7), 0.9);
}

// A bright rising arpeggio of bells (C6, E6, G6, C7) with a high sparkle and a little room.
Stereo CaptureChime()
{
    Stereo s(static_cast<size_t>(1.3 * SAMPLE_RATE));
    const int notes[] = {84, 88, 91, 96};
    // Notes start 55 ms apart. Each bell carries 1.6 s of release, longer than this 1.3 s buffer,
    // so the tails are cut at the end and the closing fade hides the cut.
    for (int i = 0; i < 4; ++i)
        s.Mix(Bell(MidiToHz(notes[i]), 0.25 + 0.1 * i, 0.7), static_cast<size_t>(i * 0.055 * SAMPLE_RATE),
              0.5, -0.3 + 0.2 * i, false);
    Mono sparkle(static_cast<size_t>(0.6 * SAMPLE_RATE));
    for (size_t i = 0; i < sparkle.size(); ++i)
    {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double trem = 0.5 + 0.5 * std::sin(TAU * 18 * t);
        sparkle[i] = static_cast<float>(std::sin(TAU * 4186 * t) * std::exp(-t * 7) * trem * 0.12 *
                                        std::min(1.0, t / 0.01));
    }
    s.Mix(sparkle, static_cast<size_t>(0.16 * SAMPLE_RATE), 1.0, 0.2, false);
    // A short room: a few quiet echoes, each darker than the last.
    Stereo wet(s.Frames());
    const double delays[] = {0.031, 0.047, 0.071};
    for (int d = 0; d < 3; ++d)
    {
        const auto offset = static_cast<size_t>(delays[d] * SAMPLE_RATE);
        // Echoes read the dry mix and cross channels, so they never feed one another; their gains
        // are 0.18, 0.09 and 0.06. The bound drops what would land past the end.
        for (size_t i = 0; i + offset < s.Frames(); ++i)
        {
            wet.left[i + offset] += static_cast<float>(s.right[i] * 0.18 / (d + 1));
            wet.right[i + offset] += static_cast<float>(s.left[i] * 0.18 / (d + 1));
        }
    }
    for (size_t i = 0; i < s.Frames(); ++i)
    {
        // The last 50 ms fade out so the file ends in silence.
        const double t = static_cast<double>(s.Frames() - i) / SAMPLE_RATE;
        const double end = std::min(1.0, t / 0.05);
        s.left[i] = static_cast<float>((s.left[i] + wet.left[i]) * end);
        s.right[i] = static_cast<float>((s.right[i] + wet.right[i]) * end);
    }
    // Comes last so that the peak is measured with the echoes and the fade in place.
    Normalise(s, 0.8);
    return s;
}

// The table holds functions, so building it renders nothing.
std::vector<SoundAsset> AllSounds()
{
    return {
        {"sounds/Button.mp3", ButtonClick},           {"sounds/PlayerMove.mp3", PlayerMoveTok},
        {"sounds/ComputerMove.mp3", ComputerMoveTok}, {"sounds/ComputerCapture.ogg", CaptureChime},
        {"sounds/MenuMusic.mp3", MenuLoop},           {"sounds/GameMusic.mp3", GameLoop},
    };
}
} // namespace assetgen
