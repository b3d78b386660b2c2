/*
 * Checks the mixer that only keeps books on which sound occupies which channel and until when.
 * Time is a number the tests set, so ends can be checked to the millisecond without waiting. Most
 * sounds are made up from a name and a length; the last test loads real files to check that their
 * lengths are found without opening audio.
 */
#include "engine/audio/HeadlessMixer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <limits>

namespace
{
using engine::HeadlessMixer;
using engine::Mixer;

class HeadlessMixerTest : public ::testing::Test
{
  protected:
    HeadlessMixerTest() : mMixer(QUILLO_ASSET_DIR, [this] { return mNow; }) {}
    // Sets the clock before stepping, so the time the mixer reads through its callback agrees with
    // the one passed to Step.
    void At(double ms)
    {
        mNow = ms;
        mMixer.Step(ms);
    }
    // Declared before the mixer, so it is initialised before the mixer receives a callback that
    // reads it.
    double mNow = 0;
    HeadlessMixer mMixer;
};

TEST_F(HeadlessMixerTest, AChannelIsBusyForTheSoundsLengthTimesItsPlays)
{
    const Mixer::SoundId blip = mMixer.AddSound("blip", 300);
    At(1000);
    ASSERT_EQ(mMixer.Play(blip, 0), 0);
    // The third argument counts repeats after the first play: 3 * 300 ms from 1000 ends at 1900.
    ASSERT_EQ(mMixer.Play(blip, 1, 2), 1); // three plays
    EXPECT_EQ(mMixer.PlayingOn(0), blip);
    At(1299);
    EXPECT_TRUE(mMixer.IsPlaying(0));
    // The end is exclusive: busy at 1299, free at exactly 1300.
    At(1300);
    EXPECT_FALSE(mMixer.IsPlaying(0));
    EXPECT_EQ(mMixer.PlayingOn(0), -1);
    At(1899);
    EXPECT_TRUE(mMixer.IsPlaying(1));
    At(1900);
    EXPECT_FALSE(mMixer.IsPlaying(1));
}

TEST_F(HeadlessMixerTest, EndlessLoopsPlayUntilFadedOrStopped)
{
    const Mixer::SoundId music = mMixer.AddSound("music", 1000);
    ASSERT_EQ(mMixer.Play(music, 31, -1, 500), 31);
    EXPECT_EQ(mMixer.EndsAt(31), std::numeric_limits<double>::infinity());
    At(1e7);
    EXPECT_TRUE(mMixer.IsPlaying(31));
    // The fade gives the endless sound an end, 500 ms from the current time.
    mMixer.FadeOut(31, 500);
    At(1e7 + 499);
    EXPECT_TRUE(mMixer.IsPlaying(31));
    At(1e7 + 500);
    EXPECT_FALSE(mMixer.IsPlaying(31));

    mMixer.Play(music, 31, -1);
    mMixer.Stop(31);
    EXPECT_FALSE(mMixer.IsPlaying(31));
}

TEST_F(HeadlessMixerTest, AFadeLongerThanWhatIsLeftDoesNotExtendTheSound)
{
    const Mixer::SoundId blip = mMixer.AddSound("blip", 300);
    mMixer.Play(blip, 3);
    At(200);
    // Only 100 ms are left, so the end stays at 300 instead of moving to 700.
    mMixer.FadeOut(3, 500);
    At(300);
    EXPECT_FALSE(mMixer.IsPlaying(3));
    mMixer.FadeOut(3, 500); // on a silent channel: nothing starts
    EXPECT_FALSE(mMixer.IsPlaying(3));
}

TEST_F(HeadlessMixerTest, FreeChannelSearchSkipsBusyOnesWithinItsRange)
{
    const Mixer::SoundId blip = mMixer.AddSound("blip", 300);
    mMixer.Play(blip, 0);
    mMixer.Play(blip, 2);
    EXPECT_EQ(mMixer.FindFreeChannel(), 1);
    // Both bounds are inclusive; channel 2 is busy, so the search goes on to 3.
    EXPECT_EQ(mMixer.FindFreeChannel(2, 30), 3);
    for (int ch = 0; ch <= 30; ++ch)
        mMixer.Play(blip, ch);
    EXPECT_EQ(mMixer.FindFreeChannel(0, 30), -1);
    EXPECT_EQ(mMixer.FindFreeChannel(), 31);
    EXPECT_EQ(mMixer.Play(blip, -1), 31) << "channel -1 takes the first free one";
    // All 32 channels are now busy, and no playing sound is pushed out.
    EXPECT_EQ(mMixer.Play(blip, -1), -1);
    // Everything started at time 0, so all channels fall free together and the search returns its
    // lower bound.
    At(300);
    EXPECT_EQ(mMixer.FindFreeChannel(5, 7), 5);
}

TEST_F(HeadlessMixerTest, VolumeIsKeptPerChannelAndClamped)
{
    EXPECT_EQ(mMixer.Volume(4), 1);
    mMixer.SetVolume(4, 0.5);
    EXPECT_EQ(mMixer.Volume(4), 0.5);
    mMixer.SetVolume(4, 7);
    EXPECT_EQ(mMixer.Volume(4), 1);
}

TEST_F(HeadlessMixerTest, BadSoundsAndChannelsAreRefused)
{
    EXPECT_EQ(mMixer.Load("sounds/none.mp3"), -1);
    EXPECT_EQ(mMixer.Play(-1, 0), -1);
    EXPECT_EQ(mMixer.Play(99, 0), -1);
    const Mixer::SoundId blip = mMixer.AddSound("blip", 300);
    // Channels run from 0 to 31, so 32 is refused even with a valid sound.
    EXPECT_EQ(mMixer.Play(blip, 32), -1);
    EXPECT_FALSE(mMixer.IsPlaying(-3));
    EXPECT_EQ(mMixer.PathOf(blip), "blip");
    EXPECT_EQ(mMixer.PathOf(7), "");
}

TEST_F(HeadlessMixerTest, LoadingARealFileLearnsItsLengthWithoutAnAudioDevice)
{
    // Both decoders: MP3 and Ogg Vorbis. The generated effects are short but not empty.
    const bool audioBefore = SDL_WasInit(SDL_INIT_AUDIO) != 0;
    for (const char* path : {"sounds/Button.mp3", "sounds/ComputerCapture.ogg"})
    {
        SCOPED_TRACE(path);
        const Mixer::SoundId s = mMixer.Load(path);
        ASSERT_GE(s, 0);
        EXPECT_GT(mMixer.LengthMs(s), 10);
        EXPECT_LT(mMixer.LengthMs(s), 10'000);
        EXPECT_EQ(mMixer.PathOf(s), path);
    }
    // Checked only if audio was off beforehand, since other code in the same process may have
    // started it.
    if (!audioBefore)
    {
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "headless opened the audio subsystem";
    }
}
} // namespace
