#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace services
{
// The local game network's records in one SQLite database: the signed-in player, the best
// score of each player on each leaderboard (lower is better: the scores are times) and the
// reported achievements. Every statement is prepared with bound parameters.
class GameNetworkStore
{
  public:
    struct Player
    {
        std::string id, alias;
    };
    struct Score
    {
        std::string playerId, alias;
        double value = 0;
        int rank = 0; // 1 = best
    };
    struct Achievement
    {
        std::string id;
        double percent = 0;
        int64_t reportedAt = 0; // seconds since the epoch
    };

    GameNetworkStore() = default;
    ~GameNetworkStore();
    GameNetworkStore(const GameNetworkStore&) = delete;
    GameNetworkStore& operator=(const GameNetworkStore&) = delete;

    // Opens (creating if needed) the database and its tables; false with a message on failure.
    bool Open(const std::filesystem::path& file, std::string* error = nullptr);
    bool IsOpen() const { return mDb != nullptr; }

    std::optional<Player> SignedInPlayer();
    bool SignIn(const Player& player);

    // Keeps the lower of the stored and the new value; returns whether the new one is kept.
    bool SubmitScore(const std::string& leaderboard, const Player& player, double value, int64_t now);
    std::vector<Score> TopScores(const std::string& leaderboard, int limit);
    std::optional<Score> PlayerScore(const std::string& leaderboard, const std::string& playerId);

    // Records an achievement's progress; a higher percentage replaces a lower one, and the
    // time of the first report stays.
    bool ReportAchievement(const std::string& playerId, const std::string& achievement, double percent,
                           int64_t now);
    std::vector<Achievement> Achievements(const std::string& playerId);

  private:
    bool Exec(const char* sql);
    sqlite3* mDb = nullptr;
};
} // namespace services
