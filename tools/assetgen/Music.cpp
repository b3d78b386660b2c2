#include "Sounds.h"

#include <algorithm>
#include <cmath>

namespace assetgen
{
namespace
{
struct Note
{
    double beat;   // from the start of its bar
    double length; // beats
    int midi;
};

// A loop under construction: beats map to whole sample counts (the tempos are chosen so that a
// beat is an exact number of samples), and every voice wraps around the loop's end.
class Loop
{
public:
    Loop(double bpm, int bars) : mBeatFrames(static_cast<size_t>(std::lround(SAMPLE_RATE * 60.0 / bpm))), mBars(bars),
                                 mMix(mBeatFrames * 4 * static_cast<size_t>(bars))
    {
    }

    double BeatSeconds() const { return static_cast<double>(mBeatFrames) / SAMPLE_RATE; }
    int Bars() const { return mBars; }
    void Put(const Mono& voice, int bar, double beat, double gain, double pan)
    {
        const auto at = static_cast<size_t>(std::lround((bar * 4 + beat) * static_cast<double>(mBeatFrames)));
        mMix.Mix(voice, at, gain, pan, true);
    }
    Stereo& Mix() { return mMix; }

private:
    size_t mBeatFrames;
    int mBars;
    Stereo mMix;
};

// The loop is circular, so where its file starts changes nothing while it repeats; starting on
// a quiet sample near the bar line only keeps the first play's opening (and a decoder that does
// not play it back sample-exact) from starting on a step.
void StartAtQuietPoint(Stereo& s)
{
    const size_t n = s.Frames();
    const size_t search = 400;
    size_t best = 0;
    double bestLevel = 1e9;
    for (size_t k = 0; k < 2 * search; ++k)
    {
        const size_t i = (n - search + k) % n;
        const size_t next = (i + 1) % n;
        // Prefer a sign change in the left channel, where both channels are small.
        const bool crossing = (s.left[i] <= 0) != (s.left[next] <= 0);
        const double level = std::fabs(s.left[i]) + std::fabs(s.right[i]) + (crossing ? 0 : 0.01);
        if (level < bestLevel)
        {
            bestLevel = level;
            best = i;
        }
    }
    std::rotate(s.left.begin(), s.left.begin() + static_cast<long>(best), s.left.end());
    std::rotate(s.right.begin(), s.right.begin() + static_cast<long>(best), s.right.end());
}

struct Chord
{
    int root;                // bass note
    std::vector<int> tones;  // pad voicing
};
} // namespace

// Calm: 84 beats a minute (31500 samples a beat), 12 bars of F major, pads, a soft mallet
// arpeggio and a bell melody. The last bar plays on like every other and leads back to the
// first, so the loop has no end to be heard: its tails and its reverb run on into bar 1.
Stereo MenuLoop()
{
    Loop loop(84, 12);
    const Chord F{41, {53, 57, 60, 65}}, Am{45, {52, 57, 60, 64}}, Bb{46, {53, 58, 62, 65}},
        C{48, {55, 60, 64, 67}}, Dm{38, {53, 57, 62, 65}}, Gm{43, {55, 58, 62, 67}};
    const std::vector<Chord> chords = {F, Am, Bb, C, F, Am, Bb, C, Dm, Bb, Gm, C};
    const std::vector<std::vector<Note>> melody = {
        {{0, 1.5, 72}, {1.5, 0.5, 69}, {2, 2, 65}},
        {{0, 1.5, 69}, {1.5, 0.5, 67}, {2, 2, 64}},
        {{0, 1, 65}, {1, 1, 67}, {2, 1, 69}, {3, 1, 70}},
        {{0, 3, 67}},
        {{0, 1.5, 72}, {1.5, 0.5, 74}, {2, 2, 77}},
        {{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 2, 72}},
        {{0, 1, 74}, {1, 1, 72}, {2, 1, 70}, {3, 1, 69}},
        {{0, 2, 67}, {2, 1, 69}, {3, 1, 70}},
        {{0, 2, 69}, {2, 1, 65}, {3, 1, 62}},
        {{0, 1.5, 65}, {1.5, 0.5, 67}, {2, 2, 62}},
        {{0, 1, 67}, {1, 1, 70}, {2, 2, 74}},
        {{0, 2, 72}, {2, 1, 67}, {3, 1, 70}}, // the seventh that leads back to bar 1
    };
    const double beat = loop.BeatSeconds();
    for (int bar = 0; bar < loop.Bars(); ++bar)
    {
        const Chord& ch = chords[static_cast<size_t>(bar)];
        for (size_t i = 0; i < ch.tones.size(); ++i)
            loop.Put(Pad(MidiToHz(ch.tones[i]), 4.0 * beat, 0.5), bar, 0, 0.55,
                     -0.4 + 0.8 * static_cast<double>(i) / 3.0);
        loop.Put(Bass(MidiToHz(ch.root), 1.8 * beat, 0.7), bar, 0, 0.55, 0);
        loop.Put(Bass(MidiToHz(ch.root + 7), 1.4 * beat, 0.55), bar, 2, 0.5, 0);
        // Mallets: the chord tones an octave up, rising and falling in eighths.
        const int order[] = {0, 1, 2, 3, 2, 1, 2, 1};
        for (int e = 0; e < 8; ++e)
        {
            const int tone = ch.tones[static_cast<size_t>(order[e])] + 12;
            loop.Put(Marimba(MidiToHz(tone), 0.5 * beat, e % 2 == 0 ? 0.5 : 0.38), bar, e * 0.5, 0.45,
                     e % 2 == 0 ? -0.35 : 0.35);
        }
        for (const Note& n : melody[static_cast<size_t>(bar)])
            loop.Put(Bell(MidiToHz(n.midi), n.length * beat * 0.9, 0.6), bar, n.beat, 0.42, 0.1);
    }
    Stereo& mix = loop.Mix();
    LoopReverb(mix, 0.9, 0.86, 0.3);
    Normalise(mix, 0.8);
    StartAtQuietPoint(mix);
    return mix;
}

// Lively: 126 beats a minute (21000 samples a beat), 16 bars in E minor with four-on-the-floor
// drums, a bouncing bass, off-beat chord plucks and a lead that enters in bar 5. The groove runs
// through the last bar into the first without a break, so the loop is heard as one.
Stereo GameLoop()
{
    Loop loop(126, 16);
    const Chord Em{40, {64, 67, 71}}, Cmaj{36, {64, 67, 72}}, G{43, {62, 67, 71}}, D{38, {62, 66, 69}};
    const std::vector<Chord> cycle = {Em, Cmaj, G, D};
    const std::vector<std::vector<Note>> leadA = {
        {{0, 0.5, 76}, {0.5, 0.5, 79}, {1, 0.5, 81}, {1.5, 1, 79}, {2.5, 0.5, 76}, {3, 1, 74}},
        {{0, 0.5, 76}, {0.5, 0.5, 72}, {1, 1, 71}, {2, 0.5, 72}, {2.5, 0.5, 74}, {3, 1, 76}},
        {{0, 0.5, 79}, {0.5, 0.5, 81}, {1, 0.5, 83}, {1.5, 1, 81}, {2.5, 0.5, 79}, {3, 1, 78}},
        {{0, 1.5, 78}, {1.5, 0.5, 76}, {2, 2, 74}},
    };
    const std::vector<std::vector<Note>> leadB = {
        {{0, 1, 83}, {1, 0.5, 81}, {1.5, 0.5, 79}, {2, 1, 81}, {3, 1, 76}},
        {{0, 1, 79}, {1, 0.5, 76}, {1.5, 0.5, 72}, {2, 2, 76}},
        {{0, 0.5, 74}, {0.5, 0.5, 76}, {1, 0.5, 79}, {1.5, 0.5, 81}, {2, 1, 83}, {3, 1, 86}},
        {{0, 2, 81}, {2, 1, 78}, {3, 1, 74}},
    };
    const double beat = loop.BeatSeconds();
    uint32_t seed = 100;
    for (int bar = 0; bar < loop.Bars(); ++bar)
    {
        const Chord& ch = cycle[static_cast<size_t>(bar % 4)];
        for (int b = 0; b < 4; ++b)
            loop.Put(Kick(0.9), bar, b, 0.65, 0);
        for (int b : {1, 3})
            loop.Put(Clap(0.8, seed++), bar, b, 0.42, 0.05);
        for (int e = 0; e < 8; ++e)
        {
            const bool off = e % 2 == 1;
            loop.Put(HiHat(off ? 0.8 : 0.45, off ? 0.09 : 0.05, seed++), bar, e * 0.5, 0.5, 0.3);
            loop.Put(Shaker(0.6, seed++), bar, e * 0.5 + 0.25, 0.35, -0.3);
        }
        // Bass in eighths: root, root, octave, root...
        const int bassPattern[] = {0, 0, 12, 0, 0, 12, 0, 7};
        for (int e = 0; e < 8; ++e)
            loop.Put(Bass(MidiToHz(ch.root + bassPattern[e]), 0.42 * beat, e % 2 == 0 ? 0.85 : 0.65), bar, e * 0.5,
                     0.55, 0);
        // Chord plucks on the off-beats, over a pad that holds the harmony from bar to bar.
        for (int b = 0; b < 4; ++b)
            for (size_t i = 0; i < ch.tones.size(); ++i)
                loop.Put(Pluck(MidiToHz(ch.tones[i]), 0.3 * beat, 0.55, 0.4), bar, b + 0.5, 0.3,
                         -0.5 + 0.5 * static_cast<double>(i));
        for (size_t i = 0; i < ch.tones.size(); ++i)
            loop.Put(Pad(MidiToHz(ch.tones[i] - 12), 3.6 * beat, 0.35), bar, 0, 0.3,
                     -0.6 + 0.6 * static_cast<double>(i));
        // The lead sings A, B, A over bars 5 to 16; bars 1 to 4 are the groove alone.
        if (bar >= 4)
        {
            const int section = (bar - 4) / 4;
            const auto& phrase = (section == 1 ? leadB : leadA)[static_cast<size_t>(bar % 4)];
            for (const Note& n : phrase)
            {
                const double len = n.length * 0.85;
                loop.Put(Pluck(MidiToHz(n.midi), len * beat, 0.85, 0.9), bar, n.beat, 0.9, 0.15);
                loop.Put(Bell(MidiToHz(n.midi + 12), len * beat * 0.5, 0.3), bar, n.beat, 0.3, -0.15);
            }
        }
    }
    Stereo& mix = loop.Mix();
    LoopReverb(mix, 0.55, 0.8, 0.35);
    Normalise(mix, 0.85);
    StartAtQuietPoint(mix);
    return mix;
}
} // namespace assetgen
