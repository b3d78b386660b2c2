/*
 * Tests music fades, saved settings and channel choice by moving the engine's clock by hand and
 * comparing the mixer, the module's music dump and the event log. A music request takes effect
 * about half a second later, so the tests advance to just before or well past that point. Effects
 * and stops are checked without any advance. Reading the log empties it, so each comparison covers
 * only what happened since the last read.
 */
#include "game/media/SoundFactory.h"

#include "game/save/GameDataHelper.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
constexpr int MUSIC = game::SoundFactory::BackgroundMusicChannel;

class SoundFactoryTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The engine is started before the helpers and the sound module are loaded. The final
        // drain throws away start-up entries, because the tests compare the whole log with exact
        // lists.
        mEngine.Start();
        game::JsonHelper::Load();
        game::GameDataHelper::Load();
        game::SoundFactory::Load();
        Sound().LoadSounds();
        mEngine.Drain();
    }
    void TearDown() override
    {
        // The sound module goes first, while the engine whose mixer it plays through is still
        // running.
        game::SoundFactory::Unload();
        mEngine.Stop();
    }
    game::SoundFactory& Sound() { return game::SoundFactory::Get(); }
    engine::Mixer& Mixer() { return mEngine->GetMixer(); }
    nlohmann::json Log() { return mEngine.Drain(); }
    // In the result, "playing" is the track sounding now and "remembered" is the one last asked
    // for. Either is null when there is none.
    nlohmann::json Dump() { return game::SoundFactory::Get().DumpMusic(); }
    // Starts the menu music and lets it settle into its playing state.
    void PlayMenuMusic()
    {
        Sound().PlayMusic("MenuMusic");
        // The track starts between 480 and 520 ms after the request, so 1100 ms leaves more than
        // half a second for the volume to settle.
        mEngine->Advance(1100);
        ASSERT_EQ(Dump()["playing"], "MenuMusic");
        Log();
    }

    testsupport::TestEngine mEngine{"quillo-sound"};
    // Initialised from mEngine, so it must stay declared after it.
    fs::path mDocs = mEngine.Docs();
};

TEST_F(SoundFactoryTest, FreshSaveReadsBothSettingsOnAndRemembersThem)
{
    EXPECT_TRUE(Sound().IsMusicEnabled());
    EXPECT_TRUE(Sound().IsSFXEnabled());
    // The two getters above must run first: reading a missing setting stores true for it in
    // memory. Without that, indexing would give null here and the comparisons would fail.
    nlohmann::json& data = game::GameDataHelper::Get().GetData().Data;
    EXPECT_EQ(data["EnableMusic"], true);
    EXPECT_EQ(data["EnableSFX"], true);
    EXPECT_FALSE(fs::exists(mDocs / "quillomat.txt")) << "reading alone writes no file";
}

TEST_F(SoundFactoryTest, MusicStartsAfterTheFadeAndRepeatsAtHalfVolume)
{
    Sound().PlayMusic("MenuMusic");
    EXPECT_EQ(Sound().BackgroundMusic, "MenuMusic");
    // The two steps bracket the start: silence at 480 ms, music at 520 ms.
    mEngine->Advance(480);
    EXPECT_FALSE(Mixer().IsPlaying(MUSIC));
    mEngine->Advance(40);
    EXPECT_TRUE(Mixer().IsPlaying(MUSIC));
    EXPECT_EQ(Log(), nlohmann::json::parse(R"([["music","start","MenuMusic"]])"));
    // Now 1120 ms after the request, the fade-in is over and the volume rests at 0.5.
    mEngine->Advance(600);
    EXPECT_DOUBLE_EQ(Mixer().Volume(MUSIC), 0.5);
    EXPECT_EQ(Dump(), (nlohmann::json{{"playing", "MenuMusic"}, {"remembered", "MenuMusic"}}));
    // Long past the track's own length it still plays: it repeats forever.
    mEngine->Advance(Mixer().LengthMs(Mixer().PlayingOn(MUSIC)) * 2 + 100);
    EXPECT_EQ(Dump()["playing"], "MenuMusic");
}

TEST_F(SoundFactoryTest, MusicOffAtStartIsRememberedAndStartsWhenSwitchedOn)
{
    Sound().EnableMusic(false);
    // With music off, the request only records the name; nothing starts, even a full second later.
    Sound().PlayMusic("MenuMusic");
    mEngine->Advance(1000);
    EXPECT_FALSE(Mixer().IsPlaying(MUSIC));
    EXPECT_EQ(Dump(), (nlohmann::json{{"playing", nullptr}, {"remembered", "MenuMusic"}}));

    // Switching on requests the remembered track again, with the same delay as a direct request:
    // silent at 480 ms, playing at 520 ms.
    Sound().EnableMusic(true);
    EXPECT_EQ(game::GameDataHelper::Get().GetData().Data["EnableMusic"], true);
    mEngine->Advance(480);
    EXPECT_FALSE(Mixer().IsPlaying(MUSIC));
    mEngine->Advance(40);
    EXPECT_EQ(Dump()["playing"], "MenuMusic");
}

TEST_F(SoundFactoryTest, SwitchingMusicOffCutsAtOnceAndOnRestartsTheTrack)
{
    PlayMenuMusic();
    Sound().EnableMusic(false);
    // Checked without advancing the clock, since switching off skips the fade.
    EXPECT_FALSE(Mixer().IsPlaying(MUSIC));
    EXPECT_EQ(Log(), nlohmann::json::parse(R"([["music","stop"]])"));
    EXPECT_EQ(Sound().BackgroundMusic, "MenuMusic");

    Sound().EnableMusic(true);
    mEngine->Advance(520);
    EXPECT_EQ(Log(), nlohmann::json::parse(R"([["music","start","MenuMusic"]])"));
}

TEST_F(SoundFactoryTest, SwitchedSettingsAreSavedAtOnce)
{
    Sound().EnableMusic(false);
    Sound().EnableSFX(false);
    // Loads the data again, so that the getters answer from what was saved and not from the values
    // just set in memory.
    game::GameDataHelper::Load();
    EXPECT_FALSE(Sound().IsMusicEnabled());
    EXPECT_FALSE(Sound().IsSFXEnabled());
}

TEST_F(SoundFactoryTest, PendingStartDoesNotPlayOnceMusicIsSwitchedOff)
{
    PlayMenuMusic();
    Sound().PlayMusic("GameMusic");
    // At 100 ms the request for GameMusic is still waiting. The 600 ms that follow switching off
    // carry the clock past its start time, so a start that ignored the setting would show up here.
    mEngine->Advance(100);
    Sound().EnableMusic(false);
    mEngine->Advance(600);
    EXPECT_FALSE(Mixer().IsPlaying(MUSIC));
}

TEST_F(SoundFactoryTest, ExtremeRequestFadesOutAndStartsNothing)
{
    PlayMenuMusic();
    Sound().PlayMusic("");
    EXPECT_EQ(Sound().BackgroundMusic, "");
    mEngine->Advance(520);
    EXPECT_FALSE(Mixer().IsPlaying(MUSIC));
    EXPECT_EQ(Log(), nlohmann::json::parse(R"([["music","stop"]])"));

    // Turning music off and on normally restarts the remembered track. None is remembered here, so
    // a full second passes with an empty log.
    Sound().EnableMusic(false);
    Sound().EnableMusic(true);
    mEngine->Advance(1000);
    EXPECT_FALSE(Mixer().IsPlaying(MUSIC));
    EXPECT_EQ(Dump(), (nlohmann::json{{"playing", nullptr}, {"remembered", nullptr}}));
    EXPECT_EQ(Log(), nlohmann::json::array());
}

TEST_F(SoundFactoryTest, TwoRequestsCloseTogetherBothFireAndTheLaterKeepsPlaying)
{
    Sound().PlayMusic("MenuMusic");
    mEngine->Advance(200);
    Sound().PlayMusic("GameMusic");
    // The requests come due around 500 and 700 ms, and the clock ends at 1700 ms. The second does
    // not cancel the first: both starts are logged, with no stop between them.
    mEngine->Advance(1500);
    EXPECT_EQ(Dump()["playing"], "GameMusic");
    EXPECT_EQ(Log(),
              nlohmann::json::parse(R"([["music","start","MenuMusic"],["music","start","GameMusic"]])"));
}

TEST_F(SoundFactoryTest, StopMusicKeepsTheRememberedMusic)
{
    PlayMenuMusic();
    Sound().StopMusic();
    EXPECT_FALSE(Mixer().IsPlaying(MUSIC));
    EXPECT_EQ(Dump(), (nlohmann::json{{"playing", nullptr}, {"remembered", "MenuMusic"}}));
}

TEST_F(SoundFactoryTest, EffectPlaysOnceAtFullVolumeOffTheMusicChannel)
{
    Sound().PlaySFX("PlayerCapture");
    EXPECT_EQ(Log(), nlohmann::json::parse(R"([["sfx","PlayerCapture"]])"));
    // Stays at -1 if no channel is busy, and the fatal check below then stops the test before the
    // value is used as a channel number.
    int channel = -1;
    for (int c = 0; c < engine::Mixer::CHANNELS; ++c)
        if (Mixer().IsPlaying(c))
            channel = c;
    ASSERT_GE(channel, 0);
    EXPECT_NE(channel, MUSIC);
    EXPECT_DOUBLE_EQ(Mixer().Volume(channel), 1);
    mEngine->Advance(Mixer().LengthMs(Mixer().PlayingOn(channel)) + 100);
    EXPECT_FALSE(Mixer().IsPlaying(channel)) << "an effect does not repeat";
}

TEST_F(SoundFactoryTest, EffectsOffOrUnknownPlayNothing)
{
    Sound().EnableSFX(false);
    for (const char* name : {"Button", "PlayerMove", "ComputerMove", "PlayerCapture", "ComputerCapture"})
        Sound().PlaySFX(name);
    Sound().EnableSFX(true);
    // Effects are switched on again first, so it is the unknown name and not the setting that
    // keeps this call silent.
    Sound().PlaySFX("NoSuchSound");
    for (int c = 0; c < engine::Mixer::CHANNELS; ++c)
        EXPECT_FALSE(Mixer().IsPlaying(c)) << c;
    EXPECT_EQ(Log(), nlohmann::json::array());
}

TEST_F(SoundFactoryTest, AllChannelsBusyPlaysNothingAndNeverTakesTheMusicChannel)
{
    engine::Mixer::SoundId loop = Mixer().Load("sounds/GameMusic.mp3");
    // The -1 makes the sound repeat without end, so these channels cannot free themselves. Filling
    // every channel below MUSIC leaves the music channel as the tempting free one, which an effect
    // must not take.
    for (int c = 0; c < MUSIC; ++c)
        ASSERT_EQ(Mixer().Play(loop, c, -1), c);
    Sound().PlaySFX("Button");
    EXPECT_FALSE(Mixer().IsPlaying(MUSIC));
    EXPECT_EQ(Log(), nlohmann::json::array());

    // With one channel freed, the same effect plays there. Comparing with loop proves that channel
    // 7 holds a new sound.
    Mixer().Stop(7);
    Sound().PlaySFX("Button");
    EXPECT_NE(Mixer().PlayingOn(7), loop);
    EXPECT_TRUE(Mixer().IsPlaying(7));
    EXPECT_EQ(Log(), nlohmann::json::parse(R"([["sfx","Button"]])"));
}

TEST_F(SoundFactoryTest, ChangingMusicLeavesEffectsAlone)
{
    PlayMenuMusic();
    engine::Mixer::SoundId loop = Mixer().Load("sounds/GameMusic.mp3");
    // An endless sound on channel 3 stands for a running effect: it can only disappear if the
    // change of music stops it.
    Mixer().Play(loop, 3, -1);
    Sound().PlayMusic("GameMusic");
    mEngine->Advance(600);
    EXPECT_EQ(Mixer().PlayingOn(3), loop);
}
} // namespace
