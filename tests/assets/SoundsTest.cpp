#include "AssetFiles.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace assettest;

namespace
{
class Sounds : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // No sound card is needed: the dummy driver opens a device that plays nowhere.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
        ASSERT_EQ(Mix_Init(wanted) & wanted, wanted) << Mix_GetError();
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        Mix_QuerySpec(&sFrequency, &sFormat, &sChannels);
    }
    static void TearDownTestSuite()
    {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    struct Decoded
    {
        Mix_Chunk* chunk = nullptr;
        ~Decoded()
        {
            if (chunk)
                Mix_FreeChunk(chunk);
        }
        size_t Frames() const { return chunk->alen / (2u * static_cast<unsigned>(sChannels)); }
        double Seconds() const { return static_cast<double>(Frames()) / sFrequency; }
        // Root mean square of frames [from, to), both channels, full scale = 1.
        double Rms(size_t from, size_t to) const
        {
            const auto* s = reinterpret_cast<const Sint16*>(chunk->abuf);
            double sum = 0;
            for (size_t i = from * sChannels; i < to * sChannels; ++i)
                sum += (s[i] / 32768.0) * (s[i] / 32768.0);
            return std::sqrt(sum / static_cast<double>((to - from) * sChannels));
        }
    };

    static void Load(const std::string& path, Decoded& out)
    {
        out.chunk = Mix_LoadWAV((Root() / path).c_str());
        ASSERT_NE(out.chunk, nullptr) << path << ": " << Mix_GetError();
        ASSERT_EQ(sFormat, AUDIO_S16SYS);
    }

    static int sFrequency, sChannels;
    static Uint16 sFormat;
};

int Sounds::sFrequency = 0;
int Sounds::sChannels = 0;
Uint16 Sounds::sFormat = 0;
} // namespace

TEST_F(Sounds, EffectsDecodeAndAreShortAndAudible)
{
    for (const char* path : {"sounds/Button.mp3", "sounds/PlayerMove.mp3", "sounds/ComputerMove.mp3",
                             "sounds/ComputerCapture.ogg"})
    {
        SCOPED_TRACE(path);
        Decoded sound;
        Load(path, sound);
        EXPECT_GT(sound.Seconds(), 0.03);
        EXPECT_LT(sound.Seconds(), 2.0);
        EXPECT_GT(sound.Rms(0, sound.Frames()), 0.01);
    }
}

// The music repeats forever, so its end must run on into its start as if the file were endless:
// no fade at either end, no gap of encoder padding, no step at the seam.
TEST_F(Sounds, MusicLoopsRunOnAcrossTheSeamWithoutAFadeAGapOrAClick)
{
    const struct
    {
        const char* path;
        size_t barFrames; // the loop is a whole number of bars: 84 and 126 beats a minute
    } tracks[] = {{"sounds/MenuMusic.mp3", 4 * 31500}, {"sounds/GameMusic.mp3", 4 * 21000}};
    for (const auto& track : tracks)
    {
        SCOPED_TRACE(track.path);
        Decoded music;
        Load(track.path, music);
        EXPECT_GE(music.Seconds(), 20.0);
        EXPECT_LE(music.Seconds(), 40.0);
        const size_t n = music.Frames();
        // Decoded sample-exact: any padding the encoder added would be a gap at every repeat.
        EXPECT_EQ(n % track.barFrames, 0u) << n << " frames";
        const double overall = music.Rms(0, n);
        EXPECT_GT(overall, 0.05);
        // The loop plays on to its last sample: neither end is faded or held back.
        const size_t tenth = static_cast<size_t>(sFrequency / 10),
                     window = static_cast<size_t>(sFrequency / 100);
        EXPECT_GT(music.Rms(0, tenth), overall * 0.4);
        EXPECT_GT(music.Rms(n - tenth, n), overall * 0.4);
        for (size_t at = 0; at < tenth; at += window)
        {
            EXPECT_GT(music.Rms(at, at + window), overall * 0.1) << at << " frames from the start";
            EXPECT_GT(music.Rms(n - at - window, n - at), overall * 0.1) << at << " frames before the end";
        }
        // No click: across the seam the wave bends no more sharply than anywhere in the 10 ms on
        // either side (how far a sample lies from the line through the two before it).
        const auto* s = reinterpret_cast<const Sint16*>(music.chunk->abuf);
        for (size_t c = 0; c < static_cast<size_t>(sChannels); ++c)
        {
            const auto at = [&](size_t frame) { return static_cast<double>(s[(frame % n) * sChannels + c]); };
            const auto bend = [&](size_t frame)
            { return std::fabs(at(frame + 2) - 2 * at(frame + 1) + at(frame)); };
            double around = 0;
            for (size_t k = 0; k < window; ++k)
                around = std::max({around, bend(k), bend(n - 3 - k)});
            EXPECT_LE(std::max(bend(n - 2), bend(n - 1)), around) << "channel " << c;
        }
    }
}
