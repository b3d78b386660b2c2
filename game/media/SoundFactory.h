#pragma once

#include "game/core/Singleton.h"

#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace game
{
// Sound effects on free mixer channels and one background music on channel 31, with the
// two on/off settings kept in the save data (EnableMusic, EnableSFX).
class SoundFactory
{
    QUILLO_SINGLETON(SoundFactory)
  public:
    static constexpr int BackgroundMusicChannel = 31;
    static constexpr double MUSIC_VOLUME = 0.5;
    static constexpr double MUSIC_FADE_MS = 500;

    // Loads every sound into the engine's mixer. Call once at start-up, before the first
    // screen; sounds still on their way (engine::DeferredAssets) load on their arrival.
    void LoadSounds();

    // "Button", "PlayerMove", "ComputerMove", "PlayerCapture", "ComputerCapture". Plays once
    // on a free channel other than the music channel; nothing when effects are off or every
    // channel is busy.
    void PlaySFX(const std::string& name);
    // "MenuMusic", "GameMusic", or "" for none. Fades the music channel out and, 500 ms
    // later, starts the requested music repeating forever with a fade-in. The request is
    // remembered in BackgroundMusic even while music is off.
    void PlayMusic(const std::string& name);
    // Silences the music channel at once; BackgroundMusic stays.
    void StopMusic();

    void EnableMusic(bool on);
    void EnableSFX(bool on);
    bool IsMusicEnabled();
    bool IsSFXEnabled();

    // {"playing": music name on channel 31 or null, "remembered": BackgroundMusic or null}
    nlohmann::json DumpMusic() const;

    std::string BackgroundMusic; // "" = none

  private:
    void StartRequestedMusic(const std::string& name);
    bool SettingEnabled(const char* key);
    void SetSetting(const char* key, bool on);

    std::map<std::string, int> mSounds; // sound table name -> mixer sound id
    // True from the start of a music until the journal has said it stopped.
    bool mMusicSounding = false;

    // Loads the table's sounds not loaded yet whose files are in place.
    void LoadArrivedSounds();
};
} // namespace game
