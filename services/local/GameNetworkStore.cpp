/*
 * Keeps the signed-in player, the best scores and the achievement progress in SQLite, one
 * short-lived prepared statement per query on the single connection mDb. Open has to succeed
 * first; until then no statement can be prepared, so reads come back empty and writes report
 * failure. A new score passes from SubmitScore through FlushPending to WriteScore, and one that
 * meets a locked database waits in mPending. The next submission, an explicit flush or the
 * destructor tries it again.
 */
#include "services/local/GameNetworkStore.h"

#include "services/LocalDatabase.h"

#include <sqlite3.h>

#include <iostream>

namespace services
{
namespace
{
// One prepared statement, finalised when it goes out of scope.
class Statement
{
  public:
    // With a null connection or SQL that does not prepare, the statement stays empty: Bind then
    // does nothing and Step answers SQLITE_ERROR. Callers can therefore chain their binds and test
    // only the result of Step.
    Statement(sqlite3* db, const char* sql)
    {
        if (db && sqlite3_prepare_v2(db, sql, -1, &mStmt, nullptr) != SQLITE_OK)
            mStmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(mStmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    explicit operator bool() const { return mStmt != nullptr; }
    Statement& Bind(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string need not outlive
        // this call.
        if (mStmt)
            sqlite3_bind_text(mStmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, double value)
    {
        if (mStmt)
            sqlite3_bind_double(mStmt, index, value);
        return *this;
    }
    Statement& Bind(int index, int64_t value)
    {
        if (mStmt)
            sqlite3_bind_int64(mStmt, index, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return mStmt ? sqlite3_step(mStmt) : SQLITE_ERROR; }
    // The column readers are for use after Step has answered SQLITE_ROW; they do not check for an
    // empty statement. A NULL column reads as an empty string.
    std::string Text(int column) const
    {
        const auto* p = sqlite3_column_text(mStmt, column);
        return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
    }
    double Double(int column) const { return sqlite3_column_double(mStmt, column); }
    int64_t Int(int column) const { return sqlite3_column_int64(mStmt, column); }

  private:
    sqlite3_stmt* mStmt = nullptr;
};

// The CHECK on slot together with its primary key limits the player table to one row, the
// signed-in player. The two-column primary keys of the other tables are the conflict targets that
// the upserts below name, so a change to either has to be made in both.
const LocalDatabase::Schema& Schema()
{
    static const LocalDatabase::Schema schema{
        "gamenet.db",
        // A write-ahead log with normal syncing: a write costs a frame far less than a full
        // sync, and a crash can lose at most the last report, never corrupt the file.
        {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"},
        {
            {"player", "CREATE TABLE player ("
                       " slot INTEGER PRIMARY KEY CHECK (slot = 1),"
                       " player_id TEXT NOT NULL, alias TEXT NOT NULL)"},
            {"scores", "CREATE TABLE scores ("
                       " leaderboard TEXT NOT NULL, player_id TEXT NOT NULL, alias TEXT NOT NULL,"
                       " value REAL NOT NULL, submitted_at INTEGER NOT NULL,"
                       " PRIMARY KEY (leaderboard, player_id))"},
            {"achievements", "CREATE TABLE achievements ("
                             " player_id TEXT NOT NULL, achievement TEXT NOT NULL,"
                             " percent REAL NOT NULL, reported_at INTEGER NOT NULL,"
                             " PRIMARY KEY (player_id, achievement))"},
        },
        GameNetworkStore::MAX_DATABASE_BYTES,
    };
    return schema;
}
} // namespace

GameNetworkStore::~GameNetworkStore()
{
    // The waiting scores are written through mDb, so this has to come before the close.
    FlushPending();
    sqlite3_close(mDb);
}

engine::Status GameNetworkStore::Open(const std::filesystem::path& file)
{
    sqlite3_close(mDb);
    // Cleared before the new attempt, so that a failed open leaves IsOpen() false and no pointer
    // to the closed connection.
    mDb = nullptr;
    auto opened = LocalDatabase::Open(file, Schema(), true, BUSY_TIMEOUT_MS);
    if (!opened)
        return engine::Error{opened.Message()};
    mDb = *opened;
    return {};
}

// No row, a store that is not open and a failed read all give the same answer, nobody signed in.
std::optional<GameNetworkStore::Player> GameNetworkStore::SignedInPlayer()
{
    Statement st(mDb, "SELECT player_id, alias FROM player WHERE slot = 1");
    if (st.Step() != SQLITE_ROW)
        return std::nullopt;
    return Player{st.Text(0), st.Text(1)};
}

engine::Status GameNetworkStore::SignIn(const Player& player)
{
    // Slot 1 is fixed, so a new player replaces the previous one. Scores and achievements are
    // keyed by player id and stay for both.
    Statement st(mDb, "INSERT OR REPLACE INTO player (slot, player_id, alias) VALUES (1, ?1, ?2)");
    if (st.Bind(1, player.id).Bind(2, player.alias).Step() != SQLITE_DONE)
        return engine::Error{std::string("cannot keep the signed-in player: ") +
                             (mDb ? sqlite3_errmsg(mDb) : "the store is not open")};
    return {};
}

bool GameNetworkStore::SubmitScore(const std::string& leaderboard, const Player& player, double value,
                                   int64_t now)
{
    // Older scores go first. If they are still locked out and the new one gets through, the best
    // value comes out the same: with 40 written, a waiting 50 changes nothing later.
    FlushPending();
    bool kept = false;
    if (WriteScore(leaderboard, player, value, now, kept) == SQLITE_BUSY)
    {
        // Still locked after the busy timeout: keep the score for the next write instead of
        // losing it.
        mPending.push_back(PendingScore{leaderboard, player, value, now});
        return false;
    }
    return kept;
}

void GameNetworkStore::FlushPending()
{
    while (!mPending.empty())
    {
        const PendingScore& next = mPending.front();
        bool kept = false;
        // Only a lock keeps the entry at the front and ends the loop. Any other result, an error
        // included, removes it, so it cannot hold up the scores behind it.
        if (WriteScore(next.leaderboard, next.player, next.value, next.submittedAt, kept) == SQLITE_BUSY)
            return;
        mPending.pop_front();
    }
}

int GameNetworkStore::WriteScore(const std::string& leaderboard, const Player& player, double value,
                                 int64_t now, bool& kept)
{
    kept = false;
    // Read before the write, because SQLite answers SQLITE_DONE even when the WHERE clause skips
    // the update. With 12.5 stored, 11.0 sets kept, while 13.0 or another 12.5 leaves it false. An
    // equal value also leaves the earlier time in place, which decides ties in TopScores.
    const auto before = PlayerScore(leaderboard, player.id);
    Statement st(mDb, "INSERT INTO scores (leaderboard, player_id, alias, value, submitted_at)"
                      " VALUES (?1, ?2, ?3, ?4, ?5)"
                      " ON CONFLICT (leaderboard, player_id) DO UPDATE SET"
                      " alias = excluded.alias, value = excluded.value, submitted_at = excluded.submitted_at"
                      " WHERE excluded.value < scores.value");
    const int rc =
        st.Bind(1, leaderboard).Bind(2, player.id).Bind(3, player.alias).Bind(4, value).Bind(5, now).Step();
    // A lock can already stop the prepare; Step then says only SQLITE_ERROR and the cause is in
    // the connection's error code, so no other call on mDb may come in between. The mask reduces
    // an extended code to its primary one.
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED ||
        (!st && mDb && (sqlite3_errcode(mDb) & 0xff) == SQLITE_BUSY))
        return SQLITE_BUSY;
    if (rc != SQLITE_DONE)
        return rc;
    kept = !before || value < before->value;
    return SQLITE_DONE;
}

std::vector<GameNetworkStore::Score> GameNetworkStore::TopScores(const std::string& leaderboard, int limit)
{
    std::vector<Score> scores;
    Statement st(mDb, "SELECT player_id, alias, value FROM scores WHERE leaderboard = ?1"
                      " ORDER BY value ASC, submitted_at ASC LIMIT ?2");
    st.Bind(1, leaderboard).Bind(2, static_cast<int64_t>(limit));
    while (st.Step() == SQLITE_ROW)
        scores.push_back(Score{st.Text(0), st.Text(1), st.Double(2), static_cast<int>(scores.size()) + 1});
    return scores;
}

std::optional<GameNetworkStore::Score> GameNetworkStore::PlayerScore(const std::string& leaderboard,
                                                                     const std::string& playerId)
{
    // The subquery counts strictly lower values on the same board, so with 10, 12 and 12 stored,
    // either 12 has one value ahead of it and ranks 2.
    Statement st(mDb,
                 "SELECT s.alias, s.value,"
                 " (SELECT COUNT(*) FROM scores o WHERE o.leaderboard = s.leaderboard AND o.value < s.value)"
                 " FROM scores s WHERE s.leaderboard = ?1 AND s.player_id = ?2");
    if (st.Bind(1, leaderboard).Bind(2, playerId).Step() != SQLITE_ROW)
        return std::nullopt;
    return Score{playerId, st.Text(0), st.Double(1), static_cast<int>(st.Int(2)) + 1};
}

// True means that the statement ran, not that the row changed: reporting 30 over a stored 50
// leaves 50 and still returns true. Unlike a score, a report that meets a lock is not queued; it
// returns false.
bool GameNetworkStore::ReportAchievement(const std::string& playerId, const std::string& achievement,
                                         double percent, int64_t now)
{
    Statement st(mDb, "INSERT INTO achievements (player_id, achievement, percent, reported_at)"
                      " VALUES (?1, ?2, ?3, ?4)"
                      " ON CONFLICT (player_id, achievement) DO UPDATE SET percent = excluded.percent"
                      " WHERE excluded.percent > achievements.percent");
    return st.Bind(1, playerId).Bind(2, achievement).Bind(3, percent).Bind(4, now).Step() == SQLITE_DONE;
}

std::vector<GameNetworkStore::Achievement> GameNetworkStore::Achievements(const std::string& playerId)
{
    std::vector<Achievement> list;
    // Times are whole seconds, so the achievement id settles the order of reports made within the
    // same second.
    Statement st(mDb, "SELECT achievement, percent, reported_at FROM achievements WHERE player_id = ?1"
                      " ORDER BY reported_at ASC, achievement ASC");
    st.Bind(1, playerId);
    while (st.Step() == SQLITE_ROW)
        list.push_back(Achievement{st.Text(0), st.Double(1), st.Int(2)});
    return list;
}
} // namespace services
