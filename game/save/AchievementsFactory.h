#pragma once

#include "game/core/Singleton.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game
{
// Save keys of the seven achievements.
inline constexpr const char* BEAT_COMPUTER_IN_30_SECS = "BeatComputerIn30Secs";
inline constexpr const char* BEAT_COMPUTER_IN_45_SECS = "BeatComputerIn45Secs";
inline constexpr const char* BEAT_COMPUTER_IN_30_SECS_HARD = "BeatComputerIn30SecsHard";
inline constexpr const char* BEAT_COMPUTER_IN_45_SECS_HARD = "BeatComputerIn45SecsHard";
inline constexpr const char* DAILY_PLAYED_FOR_5_DAYS = "DailyPlayedFor5Days";
inline constexpr const char* DAILY_PLAYED_FOR_2_WEEKS = "DailyPlayedFor2Weeks";
inline constexpr const char* SOCIAL_KING = "SocialKing";

struct AchievementEntry
{
    std::string Name;    // shown in the alert
    std::string Android; // Google Play Games identifier (setting)
    std::string Apple;   // Game Center identifier (setting)
};

// What the achievements ask of the game network. GameNetworkHelper provides it and registers
// itself while it is loaded (AchievementsFactory::SetNetwork), so the achievements, which the
// network helper reads, do not depend on it in turn.
class AchievementNetwork
{
  public:
    virtual bool IsConnected() = 0;
    virtual void UnlockAchievement(const std::string& key) = 0;
    virtual void Connect(std::function<void()> followUp) = 0;

  protected:
    ~AchievementNetwork() = default;
};

// The achievements: recorded on the device when earned, reported to the game network when
// connected, announced with an offer to connect otherwise.
class AchievementsFactory
{
    QUILLO_SINGLETON(AchievementsFactory)
  public:
    // The game network the achievements report to; null (never connected) while none is
    // loaded. Kept across reloads of either module.
    static void SetNetwork(AchievementNetwork* network) { sNetwork = network; }
    static AchievementNetwork* Network() { return sNetwork; }

    // Save key -> entry. The identifiers come from the settings
    // "gamenet.achievements.KEY.android" / ".apple" as they are when the module loads.
    std::map<std::string, AchievementEntry> ACHIEVEMENTS;
    // The save keys in the table's order (the map above is sorted by key).
    std::vector<std::string> ORDER;

    bool IsAchievementUnlocked(const std::string& key);
    // Records a new achievement and reports it, or shows the "Achievement: " alert with
    // "Connect" / "Not Now" when not connected. An achievement already held does nothing.
    void UnlockAchievement(const std::string& key);
    // Puts the key into the local record and saves the save data.
    void SaveLocalAchievement(const std::string& key);
    // The local record (save key -> true) inside the save data, made empty if absent. Valid
    // until the save data is next changed by someone else.
    nlohmann::json& LoadLocalAchievements();

    AchievementsFactory();

  private:
    inline static AchievementNetwork* sNetwork = nullptr;
};
} // namespace game
