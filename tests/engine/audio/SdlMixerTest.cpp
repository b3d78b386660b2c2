#include "engine/audio/SdlMixer.h"

#include "engine/audio/HeadlessMixer.h"
#include "engine/audio/SoundLength.h"

#include "engine/audio/ChunkLength.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
using engine::Mixer;

// The real mixer on SDL's "dummy" audio driver: a device with no sound card. Only what holds
// at once is checked; the device plays in real time.
class SdlMixerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        mMixer = std::make_unique<engine::SdlMixer>(QUILLO_ASSET_DIR);
        ASSERT_TRUE(mMixer->Open());
    }
    void TearDown() override
    {
        mMixer.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::unique_ptr<engine::SdlMixer> mMixer;
};

TEST_F(SdlMixerTest, PlaysStopsAndMapsVolumeLikeTheBookkeeping)
{
    const Mixer::SoundId music = mMixer->Load("sounds/MenuMusic.mp3");
    ASSERT_GE(music, 0);
    EXPECT_GT(mMixer->LengthMs(music), 100);
    EXPECT_EQ(mMixer->Load("sounds/none.ogg"), -1);

    // The headless mixer decodes the same way, so both agree on the length.
    engine::HeadlessMixer headless(QUILLO_ASSET_DIR, [] { return 0.0; });
    EXPECT_NEAR(headless.LengthMs(headless.Load("sounds/MenuMusic.mp3")), mMixer->LengthMs(music), 1);

    mMixer->SetVolume(31, 0.5);
    EXPECT_NEAR(mMixer->Volume(31), 0.5, 1.0 / 128);
    ASSERT_EQ(mMixer->Play(music, 31, -1, 500), 31);
    EXPECT_TRUE(mMixer->IsPlaying(31));
    EXPECT_EQ(mMixer->PlayingOn(31), music);
    EXPECT_EQ(mMixer->FindFreeChannel(31, 31), -1);
    EXPECT_EQ(mMixer->FindFreeChannel(), 0);
    mMixer->Stop(31);
    EXPECT_FALSE(mMixer->IsPlaying(31));
    EXPECT_EQ(mMixer->PlayingOn(31), -1);
    EXPECT_EQ(mMixer->Play(music, 32), -1);
}
// Music stays compressed and streams, yet behaves on its channel as a decoded sound does;
// short effects are decoded whole.
TEST_F(SdlMixerTest, LongSoundsStreamAndKeepTheirChannelsBookkeeping)
{
    const Mixer::SoundId music = mMixer->Load("sounds/MenuMusic.mp3");
    const Mixer::SoundId other = mMixer->Load("sounds/GameMusic.mp3");
    const Mixer::SoundId blip = mMixer->Load("sounds/Button.mp3");
    ASSERT_GE(music, 0);
    ASSERT_GE(other, 0);
    ASSERT_GE(blip, 0);
    EXPECT_TRUE(mMixer->IsStreamed(music));
    EXPECT_FALSE(mMixer->IsStreamed(blip));
    EXPECT_GT(mMixer->LengthMs(music), engine::SdlMixer::STREAM_LONGER_THAN_MS);

    mMixer->SetVolume(31, 0.25);
    ASSERT_EQ(mMixer->Play(music, 31, -1, 500), 31);
    EXPECT_EQ(mMixer->PlayingOn(31), music);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4) << "the channel's volume carries over";
    mMixer->SetVolume(31, 0.5);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(mMixer->FindFreeChannel(31, 31), -1);

    // Fading out and starting the next music at once does not wait for the fade.
    mMixer->FadeOut(31, 2000);
    EXPECT_TRUE(mMixer->IsPlaying(31));
    ASSERT_EQ(mMixer->Play(other, 31, -1), 31);
    EXPECT_EQ(mMixer->PlayingOn(31), other);

    // An effect played on that channel replaces the music there, as on any channel.
    ASSERT_EQ(mMixer->Play(blip, 31), 31);
    EXPECT_EQ(mMixer->PlayingOn(31), blip);
    EXPECT_FALSE(Mix_PlayingMusic());
    mMixer->Stop(31);

    ASSERT_EQ(mMixer->Play(music, 30, 0), 30);
    mMixer->Stop(30);
    EXPECT_FALSE(mMixer->IsPlaying(30));
    EXPECT_EQ(mMixer->PlayingOn(30), -1);
}

// Headless runs learn a sound's length from the file's headers; it must be the length the
// real mixer plays, to the last frame, or channels would free at other times headless.
TEST_F(SdlMixerTest, HeaderLengthsAreTheLengthsTheMixerPlays)
{
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(QUILLO_ASSET_DIR) / "sounds"))
    {
        const std::string name = "sounds/" + entry.path().filename().string();
        SCOPED_TRACE(name);
        Mix_Chunk* decoded = Mix_LoadWAV(entry.path().c_str());
        ASSERT_NE(decoded, nullptr) << Mix_GetError();
        EXPECT_DOUBLE_EQ(engine::ReadSoundLengthMs(entry.path()), engine::ChunkLengthMs(*decoded));
        Mix_FreeChunk(decoded);
        ++files;
    }
    EXPECT_GT(files, 0);
    EXPECT_LT(engine::ReadSoundLengthMs(std::filesystem::path(QUILLO_ASSET_DIR) / "settings.json"), 0)
        << "not a sound";
}
} // namespace
