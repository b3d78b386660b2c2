#include "game/media/SoundFactory.h"

#include "engine/platform/DeferredAssets.h"
#include "engine/system/Engine.h"

#include "game/save/GameDataHelper.h"
#include <filesystem>

namespace game
{
QUILLO_SINGLETON_IMPL(SoundFactory)

namespace
{
struct SoundFile
{
    const char* name;
    const char* path;
};

// Both captures share one file: the human's and the computer's sound the same.
const SoundFile SOUND_TABLE[] = {
    {"Button", "sounds/Button.mp3"},
    {"PlayerMove", "sounds/PlayerMove.mp3"},
    {"ComputerMove", "sounds/ComputerMove.mp3"},
    {"PlayerCapture", "sounds/ComputerCapture.ogg"},
    {"ComputerCapture", "sounds/ComputerCapture.ogg"},
    {"MenuMusic", "sounds/MenuMusic.mp3"},
    {"GameMusic", "sounds/GameMusic.mp3"},
};
const char* const MUSIC_NAMES[] = {"MenuMusic", "GameMusic"};
} // namespace

void SoundFactory::LoadSounds()
{
    LoadArrivedSounds();
    // A web page downloads the music and the match's sounds after its first screen: they
    // load on arrival, and the music asked for meanwhile starts then.
    if (!engine::DeferredAssets::Arrived())
        engine::DeferredAssets::WhenArrived("sounds", engine::DeferredAssets::Wait::Quiet,
                                            []
                                            {
                                                if (!SoundFactory::IsLoaded())
                                                    return;
                                                SoundFactory& sounds = SoundFactory::Get();
                                                sounds.LoadArrivedSounds();
                                                if (!sounds.BackgroundMusic.empty() && !sounds.mMusicSounding)
                                                    sounds.PlayMusic(sounds.BackgroundMusic);
                                            });
}

void SoundFactory::LoadArrivedSounds()
{
    engine::Runtime& eng = engine::Current();
    engine::Mixer& mixer = eng.GetMixer();
    const bool all = engine::DeferredAssets::Arrived();
    std::map<std::string, engine::Mixer::SoundId> byPath;
    for (const SoundFile& sound : SOUND_TABLE)
    {
        if (mSounds.count(sound.name))
            continue;
        std::error_code ec;
        if (!all && !std::filesystem::is_regular_file(eng.GetFiles().Asset(sound.path), ec))
            continue; // still on its way
        auto loaded = byPath.find(sound.path);
        if (loaded == byPath.end())
            loaded = byPath.emplace(sound.path, mixer.Load(sound.path)).first;
        mSounds[sound.name] = loaded->second;
    }
}

void SoundFactory::PlaySFX(const std::string& name)
{
    if (!IsSFXEnabled())
        return;
    auto sound = mSounds.find(name);
    if (sound == mSounds.end() || sound->second < 0)
        return;
    engine::Mixer& mixer = engine::Current().GetMixer();
    int channel = mixer.FindFreeChannel(0, BackgroundMusicChannel - 1);
    if (channel < 0)
        return;
    mixer.SetVolume(channel, 1);
    if (mixer.Play(sound->second, channel) >= 0)
        engine::Current().GetJournal().Add(nlohmann::json::array({"sfx", name}));
}

void SoundFactory::PlayMusic(const std::string& name)
{
    BackgroundMusic = name;
    if (!IsMusicEnabled())
        return;
    engine::Runtime& eng = engine::Current();
    eng.GetMixer().FadeOut(BackgroundMusicChannel, MUSIC_FADE_MS);
    // Bound to no display object: the request is usually made while one scene replaces
    // another, and the music must start after the old scene is gone. An earlier pending
    // request is not cancelled; each start stops the channel first, so the latest wins.
    eng.GetTimers().After(MUSIC_FADE_MS,
                          [name]
                          {
                              if (SoundFactory::IsLoaded())
                                  SoundFactory::Get().StartRequestedMusic(name);
                          });
}

void SoundFactory::StartRequestedMusic(const std::string& name)
{
    engine::Runtime& eng = engine::Current();
    engine::Mixer& mixer = eng.GetMixer();
    mixer.Stop(BackgroundMusicChannel);
    auto sound = mSounds.find(name);
    // Music switched off while this start was pending stays off.
    bool start = !name.empty() && sound != mSounds.end() && sound->second >= 0 && IsMusicEnabled();
    if (start)
    {
        mixer.SetVolume(BackgroundMusicChannel, MUSIC_VOLUME);
        start = mixer.Play(sound->second, BackgroundMusicChannel, -1, MUSIC_FADE_MS) >= 0;
    }
    if (start)
    {
        mMusicSounding = true;
        eng.GetJournal().Add(nlohmann::json::array({"music", "start", name}));
    }
    else if (mMusicSounding)
    {
        mMusicSounding = false;
        eng.GetJournal().Add(nlohmann::json::array({"music", "stop"}));
    }
}

void SoundFactory::StopMusic()
{
    engine::Runtime& eng = engine::Current();
    bool wasPlaying = eng.GetMixer().IsPlaying(BackgroundMusicChannel);
    eng.GetMixer().Stop(BackgroundMusicChannel);
    if (wasPlaying || mMusicSounding)
        eng.GetJournal().Add(nlohmann::json::array({"music", "stop"}));
    mMusicSounding = false;
}

void SoundFactory::EnableMusic(bool on)
{
    SetSetting("EnableMusic", on);
    if (!on)
        StopMusic();
    else if (!BackgroundMusic.empty())
        PlayMusic(BackgroundMusic);
}

void SoundFactory::EnableSFX(bool on)
{
    SetSetting("EnableSFX", on);
}

bool SoundFactory::IsMusicEnabled()
{
    return SettingEnabled("EnableMusic");
}

bool SoundFactory::IsSFXEnabled()
{
    return SettingEnabled("EnableSFX");
}

bool SoundFactory::SettingEnabled(const char* key)
{
    // Button clicks reach here from screens built without the whole start-up (tools, tests);
    // the save data is then loaded on demand like at the first GetData of a run.
    if (!GameDataHelper::IsLoaded())
        GameDataHelper::Load();
    nlohmann::json& data = GameDataHelper::Get().GetData().Data;
    auto it = data.find(key);
    if (it == data.end() || !it->is_boolean())
    {
        // Reaches the file with the next save of anything.
        data[key] = true;
        return true;
    }
    return it->get<bool>();
}

void SoundFactory::SetSetting(const char* key, bool on)
{
    if (!GameDataHelper::IsLoaded())
        GameDataHelper::Load();
    DataObject& save = GameDataHelper::Get().GetData();
    save.Data[key] = on;
    save.Save();
}

nlohmann::json SoundFactory::DumpMusic() const
{
    nlohmann::json dump = {
        {"playing", nullptr},
        {"remembered", BackgroundMusic.empty() ? nlohmann::json() : nlohmann::json(BackgroundMusic)}};
    if (!engine::HasCurrent())
        return dump;
    engine::Mixer::SoundId playing = engine::Current().GetMixer().PlayingOn(BackgroundMusicChannel);
    for (const char* music : MUSIC_NAMES)
    {
        auto sound = mSounds.find(music);
        if (playing >= 0 && sound != mSounds.end() && sound->second == playing)
            dump["playing"] = music;
    }
    return dump;
}
} // namespace game
