#pragma once

#include "game/core/Constants.h"
#include "game/core/Singleton.h"
#include "game/save/AchievementsFactory.h"

#include "services/GameNetworkClient.h"

#include "engine/core/Liveness.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Runtime;
}

namespace game
{
// Names of the leaderboards; their identifiers are the settings "gamenet.leaderboards.NAME".
inline constexpr const char* APPLE_LEADERBOARD_EASY = "APPLE_LEADERBOARD_EASY";
inline constexpr const char* APPLE_LEADERBOARD_HARD = "APPLE_LEADERBOARD_HARD";
inline constexpr const char* APPLE_LEADERBOARD_EXTREME = "APPLE_LEADERBOARD_EXTREME";
inline constexpr const char* GOOGLE_LEADERBOARD_EASY = "GOOGLE_LEADERBOARD_EASY";
inline constexpr const char* GOOGLE_LEADERBOARD_HARD = "GOOGLE_LEADERBOARD_HARD";
inline constexpr const char* GOOGLE_LEADERBOARD_EXTREME = "GOOGLE_LEADERBOARD_EXTREME";
inline constexpr const char* GOOGLE_LEADERBOARD = "GOOGLE_LEADERBOARD"; // all modes together

// The device's game network: Google Play Games on Android devices, Game Center elsewhere.
// "Connected" is the saved flag GameCenterConnected, set by the first player load that
// carries a player and never cleared, not a live session.
class GameNetworkHelper final : public AchievementNetwork
{
    QUILLO_SINGLETON(GameNetworkHelper)
  public:
    // Registers itself as the achievements' network for as long as it is loaded.
    GameNetworkHelper();
    ~GameNetworkHelper();

    // Reconnects (without follow-up) at the application-start event when connected before.
    void Initialize();
    // Initialises the service client (made on the first call of the run), logs in on
    // Android, loads the player, then runs OnPlayerLoaded and the follow-up, which runs
    // whether or not a player was loaded.
    void Connect(std::function<void()> followUp = {}) override;
    // With a player: keeps the alias, sets the connected flag, re-reports every locally
    // recorded achievement, saves. Without one: nothing.
    void OnPlayerLoaded(const std::optional<services::NetworkPlayer>& result);
    bool IsConnected() override;
    // Reports one achievement (by save key) at 100 percent; only when connected and the
    // client was made in this run.
    void UnlockAchievement(const std::string& key) override;
    // A winning time to the mode's leaderboards (two on Google Play Games, in table order).
    // The value is what ScoreFromMs gives. Nothing when not connected.
    void PostScore(double value, Difficulty difficulty);
    // The service's views; when not connected, a connection first with the view as its
    // follow-up.
    void ShowLeaderBoard();
    void ShowAchievements();

    // The leaderboard names for a won match of `difficulty`, in submission order.
    static std::vector<std::string> LeaderboardsFor(Difficulty difficulty, bool android);
    // The score of a match time: milliseconds on Android, hundredths of a second elsewhere.
    static double ScoreFromMs(double ms, bool android);

    // The alias of the last player load that carried a player.
    std::string PlayerName;

  private:
    bool IsAndroid() const;
    // The service client of this run, made on first use.
    services::GameNetworkClient* Client();
    void ShowLeaderBoardNow();
    void ShowAchievementsNow();

    services::GameNetworkClient* mClient = nullptr;
    engine::Runtime* mSubscribedEngine = nullptr;
    int mSubscription = 0;
    // Answers of the service arrive later; they must not reach a helper that was replaced.
    engine::Liveness mLife;
};
} // namespace game
