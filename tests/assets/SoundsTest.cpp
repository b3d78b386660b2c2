#include "AssetFiles.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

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

TEST_F(Sounds, MusicLoopsLastTwentyToFortySecondsAndMeetQuietlyAtTheSeam)
{
    for (const char* path : {"sounds/MenuMusic.mp3", "sounds/GameMusic.mp3"})
    {
        SCOPED_TRACE(path);
        Decoded music;
        Load(path, music);
        EXPECT_GE(music.Seconds(), 20.0);
        EXPECT_LE(music.Seconds(), 40.0);
        const size_t n = music.Frames();
        const size_t tail = static_cast<size_t>(sFrequency / 50), head = static_cast<size_t>(sFrequency / 1000);
        const double overall = music.Rms(0, n);
        EXPECT_GT(overall, 0.05);
        // The loop point lies in a rest: the last 20 ms are only a reverb tail and the first notes
        // rise from silence, so repeating the file (and any encoder padding there) cannot click.
        EXPECT_LT(music.Rms(n - tail, n), overall * 0.1);
        EXPECT_LT(music.Rms(0, head), overall * 0.1);
        const auto* s = reinterpret_cast<const Sint16*>(music.chunk->abuf);
        for (int c = 0; c < sChannels; ++c)
            EXPECT_LT(std::abs(s[c] - s[(n - 1) * sChannels + c]), 1000) << "channel " << c;
    }
}
