#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <deque>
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

    // How long a statement waits for a lock held by another process before it gives up.
    static constexpr int BUSY_TIMEOUT_MS = 200;
    // The database with its write-ahead log (which grows to about 4 MB between checkpoints);
    // a larger one is damage.
    static constexpr uint64_t MAX_DATABASE_BYTES = 16 * 1024 * 1024;

    // Opens (creating if needed) the database and its tables through LocalDatabase. A link or
    // an odd file at the name, a file that does not open as a database, fails the integrity
    // check or holds schema objects this program did not make is moved aside
    // ("<file>.damaged", "-2", ... with its journal files) and a fresh database is made.
    engine::Status Open(const std::filesystem::path& file);
    bool IsOpen() const { return mDb != nullptr; }

    std::optional<Player> SignedInPlayer();
    engine::Status SignIn(const Player& player);

    // Keeps the lower of the stored and the new value; returns whether the new one is kept.
    // A score that cannot be written because the database stays locked is kept in memory and
    // written before the next score (or when the store closes).
    bool SubmitScore(const std::string& leaderboard, const Player& player, double value, int64_t now);
    std::vector<Score> TopScores(const std::string& leaderboard, int limit);
    std::optional<Score> PlayerScore(const std::string& leaderboard, const std::string& playerId);

    // Records an achievement's progress; a higher percentage replaces a lower one, and the
    // time of the first report stays.
    bool ReportAchievement(const std::string& playerId, const std::string& achievement, double percent,
                           int64_t now);
    std::vector<Achievement> Achievements(const std::string& playerId);

    // Scores waiting for a locked database, oldest first.
    size_t PendingScores() const { return mPending.size(); }
    // Writes the waiting scores that the database now takes.
    void FlushPending();

  private:
    struct PendingScore
    {
        std::string leaderboard;
        Player player;
        double value = 0;
        int64_t submittedAt = 0;
    };
    // An SQLite result code: SQLITE_DONE when written, SQLITE_BUSY when locked.
    int WriteScore(const std::string& leaderboard, const Player& player, double value, int64_t now,
                   bool& kept);
    sqlite3* mDb = nullptr;
    std::deque<PendingScore> mPending;
};
} // namespace services
