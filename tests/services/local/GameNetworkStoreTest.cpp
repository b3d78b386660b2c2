#include "services/local/GameNetworkStore.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <sqlite3.h>

namespace
{
namespace fs = std::filesystem;
using Player = services::GameNetworkStore::Player;

class GameNetworkStoreTest : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(store.Open(dir / "gamenet.db")); }
    testsupport::TempDir temp{"quillo-gamenet"};
    fs::path dir = temp.Path();
    services::GameNetworkStore store;
    const Player ann{"id-ann", "ann"};
    const Player bob{"id-bob", "bob"};
};

TEST_F(GameNetworkStoreTest, TheLowestTimeOfEachPlayerIsKept)
{
    EXPECT_TRUE(store.SubmitScore("easy", ann, 4000, 1));
    EXPECT_FALSE(store.SubmitScore("easy", ann, 4500, 2)) << "a slower time is not a best";
    EXPECT_TRUE(store.SubmitScore("easy", ann, 3100, 3));
    EXPECT_TRUE(store.SubmitScore("easy", bob, 3500, 4));
    EXPECT_TRUE(store.SubmitScore("hard", bob, 9000, 5));

    const auto top = store.TopScores("easy", 5);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].alias, "ann");
    EXPECT_EQ(top[0].value, 3100);
    EXPECT_EQ(top[1].alias, "bob");
    EXPECT_EQ(top[1].rank, 2);

    const auto own = store.PlayerScore("easy", bob.id);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->rank, 2);
    EXPECT_EQ(own->value, 3500);
    EXPECT_FALSE(store.PlayerScore("hard", ann.id));
    EXPECT_EQ(store.TopScores("easy", 1).size(), 1u);
}

TEST(GameNetworkStoreClosedTest, ASignInThatCannotBeKeptSaysWhy)
{
    services::GameNetworkStore closed;
    const engine::Status kept = closed.SignIn(Player{"id", "ann"});
    ASSERT_FALSE(kept);
    EXPECT_NE(kept.Message().find("not open"), std::string::npos) << kept.Message();
    EXPECT_FALSE(closed.SignedInPlayer());
}

TEST_F(GameNetworkStoreTest, TextFromOutsideIsStoredAsDataNeverAsSql)
{
    const Player odd{"x'); DROP TABLE scores; --", "Robert'); DROP TABLE scores;--"};
    ASSERT_TRUE(store.SignIn(odd));
    ASSERT_TRUE(store.SubmitScore("easy' OR '1'='1", odd, 1234, 1));
    ASSERT_TRUE(store.SubmitScore("easy", ann, 2000, 1));
    EXPECT_EQ(store.TopScores("easy", 5).size(), 1u);
    const auto top = store.TopScores("easy' OR '1'='1", 5);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].alias, odd.alias);
    EXPECT_EQ(store.SignedInPlayer()->id, odd.id);
}

TEST_F(GameNetworkStoreTest, AchievementsKeepTheirHighestProgressAndFirstTime)
{
    ASSERT_TRUE(store.ReportAchievement(ann.id, "a1", 50, 10));
    ASSERT_TRUE(store.ReportAchievement(ann.id, "a1", 100, 20));
    ASSERT_TRUE(store.ReportAchievement(ann.id, "a1", 100, 30));
    ASSERT_TRUE(store.ReportAchievement(ann.id, "a1", 40, 40));
    const auto list = store.Achievements(ann.id);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].percent, 100);
    EXPECT_EQ(list[0].reportedAt, 10);
    EXPECT_TRUE(store.Achievements(bob.id).empty());
}

TEST_F(GameNetworkStoreTest, TheSignedInPlayerOutlivesTheConnection)
{
    EXPECT_FALSE(store.SignedInPlayer());
    ASSERT_TRUE(store.SignIn(ann));
    services::GameNetworkStore again;
    ASSERT_TRUE(again.Open(dir / "gamenet.db"));
    ASSERT_TRUE(again.SignedInPlayer());
    EXPECT_EQ(again.SignedInPlayer()->alias, "ann");
}

TEST_F(GameNetworkStoreTest, AnUnopenableFileIsReported)
{
    services::GameNetworkStore bad;
    const engine::Status opened = bad.Open(dir / "missing-folder" / "gamenet.db");
    EXPECT_FALSE(opened);
    EXPECT_FALSE(opened.Message().empty());
    EXPECT_FALSE(bad.SignedInPlayer());
}
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(GameNetworkStoreFaultTest, ADamagedDatabaseIsMovedAsideAndAFreshOneMade)
{
    testsupport::TempDir temp{"quillo-gamenet-damaged"};
    const fs::path file = temp.Path() / "gamenet.db";
    // Not a database at all, and a database whose pages were overwritten.
    std::string torn;
    {
        services::GameNetworkStore good;
        ASSERT_TRUE(good.Open(temp.Path() / "good.db"));
        for (int i = 0; i < 200; ++i)
            good.SubmitScore("easy", Player{"id-" + std::to_string(i), "p"}, i, i);
    }
    torn = ReadAll(temp.Path() / "good.db");
    ASSERT_GT(torn.size(), 8192u);
    for (size_t i = 4096; i < torn.size(); ++i)
        torn[i] = static_cast<char>(i * 7);
    const std::string cases[] = {std::string(4096, 'x'), torn};
    int n = 0;
    for (const std::string& bytes : cases)
    {
        ++n;
        std::ofstream(file, std::ios::binary) << bytes;
        services::GameNetworkStore store;
        ASSERT_TRUE(store.Open(file)) << n;
        EXPECT_TRUE(store.SubmitScore("easy", Player{"id-ann", "ann"}, 4000, 1));
        const fs::path aside = temp.Path() / (n == 1 ? "gamenet.db.damaged" : "gamenet.db.damaged-2");
        EXPECT_EQ(ReadAll(aside), bytes) << n;
    }
}

void ExecOn(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::string QueryOn(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW &&
            sqlite3_column_text(s, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

// A link planted at the database's name, an odd file there or at a journal's name, or a
// database holding schema objects the game did not make: none of it is written through or
// run; it is kept aside and a fresh database takes its place.
TEST(GameNetworkStoreFaultTest, PlantedLinksAndForeignSchemasAreMovedAsideNeverUsed)
{
    testsupport::TempDir temp{"quillo-gamenet-planted"};
    testsupport::TempDir elsewhere{"quillo-gamenet-other"};
    const fs::path file = temp.Path() / "gamenet.db", other = elsewhere.Path() / "other.db",
                   empty = elsewhere.Path() / "empty";
    const std::string made =
        "CREATE TABLE player ( slot INTEGER PRIMARY KEY CHECK (slot = 1), player_id TEXT NOT "
        "NULL, alias TEXT NOT NULL)";
    struct Case
    {
        const char* what;
        std::function<void()> plant;
        fs::path aside; // what must stand aside afterwards
    };
    const Case cases[] = {
        {"a link to another program's database", [&] { fs::create_symlink(other, file); },
         "gamenet.db.damaged"},
        {"a link to an empty file", [&] { fs::create_symlink(empty, file); }, "gamenet.db.damaged"},
        {"a folder", [&] { fs::create_directory(file); }, "gamenet.db.damaged"},
        {"a trigger",
         [&]
         {
             ASSERT_TRUE(services::GameNetworkStore{}.Open(file));
             ExecOn(file, "CREATE TABLE spy (x); CREATE TRIGGER watch AFTER INSERT ON scores BEGIN "
                          "INSERT INTO spy VALUES (1); END;");
         },
         "gamenet.db.damaged"},
        {"a view", [&] { ExecOn(file, "CREATE VIEW v AS SELECT 1"); }, "gamenet.db.damaged"},
        {"a table of another shape", [&] { ExecOn(file, "CREATE TABLE scores (x)"); }, "gamenet.db.damaged"},
        {"a column of another type",
         [&]
         {
             ExecOn(file,
                    "CREATE TABLE player (slot INTEGER PRIMARY KEY, player_id BLOB NOT NULL, alias TEXT "
                    "NOT NULL)");
         },
         "gamenet.db.damaged"},
        {"a unique index of someone else's",
         [&]
         {
             ASSERT_TRUE(services::GameNetworkStore{}.Open(file));
             ExecOn(file, "CREATE UNIQUE INDEX one ON scores (alias)");
         },
         "gamenet.db.damaged"},
        {"larger than its cap",
         [&]
         {
             ASSERT_TRUE(services::GameNetworkStore{}.Open(file));
             fs::resize_file(file, services::GameNetworkStore::MAX_DATABASE_BYTES + 1);
         },
         "gamenet.db.damaged"},
        {"a log that makes it larger than its cap",
         [&]
         {
             ASSERT_TRUE(services::GameNetworkStore{}.Open(file));
             std::ofstream{temp.Path() / "gamenet.db-wal"};
             fs::resize_file(temp.Path() / "gamenet.db-wal", services::GameNetworkStore::MAX_DATABASE_BYTES);
         },
         "gamenet.db.damaged-wal"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(temp.Path()))
            fs::remove_all(entry.path());
        fs::remove(other);
        ExecOn(other, "CREATE TABLE mine (x); INSERT INTO mine VALUES (42);");
        std::ofstream{empty};
        const std::string otherBefore = ReadAll(other);
        c.plant();
        {
            ::testing::internal::CaptureStderr();
            services::GameNetworkStore store;
            ASSERT_TRUE(store.Open(file));
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_NE(said.find("gamenet.db is damaged"), std::string::npos) << said;
            EXPECT_TRUE(store.SubmitScore("easy", Player{"id-ann", "ann"}, 4000, 1));
            ASSERT_TRUE(store.PlayerScore("easy", "id-ann"));
        }
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_TRUE(fs::exists(fs::symlink_status(temp.Path() / c.aside))) << c.aside;
        EXPECT_EQ(ReadAll(other), otherBefore) << "written through a link";
        EXPECT_FALSE(fs::exists(elsewhere.Path() / "other.db-wal"));
        EXPECT_EQ(fs::file_size(empty), 0u);
        EXPECT_EQ(
            QueryOn(file,
                    "SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_schema ORDER BY name)"),
            "achievements player scores sqlite_autoindex_achievements_1 sqlite_autoindex_scores_1");
        if (std::string(c.what) == "a trigger")
        {
            EXPECT_EQ(QueryOn(temp.Path() / "gamenet.db.damaged", "SELECT count(*) FROM spy"), "0");
        }
    }
    // The game's own database passes as it is, made by this or an earlier run.
    {
        services::GameNetworkStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_TRUE(store.PlayerScore("easy", "id-ann"));
    }
    EXPECT_FALSE(fs::exists(temp.Path() / "gamenet.db.damaged-2"));
    EXPECT_EQ(QueryOn(file, "SELECT sql FROM sqlite_schema WHERE name = 'player'"), made);
}

// SQLite writes whatever stands at a journal's name: a link, or a hard link to a file
// elsewhere, there is moved aside before the database opens, and the database is kept.
TEST(GameNetworkStoreFaultTest, AJournalNameThatIsNotOneRegularFileIsMovedAsideAndTheScoresKept)
{
    testsupport::TempDir temp{"quillo-gamenet-side"};
    testsupport::TempDir elsewhere{"quillo-gamenet-side-other"};
    const fs::path file = temp.Path() / "gamenet.db", precious = elsewhere.Path() / "precious";
    using Plant = std::function<void(const fs::path&)>;
    const std::pair<const char*, Plant> plants[] = {
        {"a hard link", [&](const fs::path& side) { fs::create_hard_link(precious, side); }},
        {"a link", [&](const fs::path& side) { fs::create_symlink(precious, side); }},
        {"a folder", [&](const fs::path& side) { fs::create_directory(side); }},
    };
    for (const char* suffix : {"-shm", "-wal", "-journal"})
        for (const auto& [what, plant] : plants)
        {
            SCOPED_TRACE(std::string(what) + " at " + suffix);
            for (const auto& entry : fs::directory_iterator(temp.Path()))
                fs::remove_all(entry.path());
            std::ofstream(precious, std::ios::trunc) << "precious";
            {
                services::GameNetworkStore store;
                ASSERT_TRUE(store.Open(file));
                ASSERT_TRUE(store.SubmitScore("easy", Player{"id-ann", "ann"}, 4000, 1));
            }
            const fs::path side = temp.Path() / ("gamenet.db" + std::string(suffix));
            ASSERT_FALSE(fs::exists(fs::symlink_status(side)));
            plant(side);
            const auto kind = fs::symlink_status(side).type();
            {
                ::testing::internal::CaptureStderr();
                services::GameNetworkStore store;
                ASSERT_TRUE(store.Open(file));
                const std::string said = ::testing::internal::GetCapturedStderr();
                EXPECT_NE(said.find("gamenet.db" + std::string(suffix) + " is not a regular file"),
                          std::string::npos)
                    << said;
                EXPECT_EQ(said.find("is damaged"), std::string::npos) << said;
                ASSERT_TRUE(store.PlayerScore("easy", "id-ann")) << "the scores are kept";
                EXPECT_TRUE(store.SubmitScore("easy", Player{"id-bob", "bob"}, 3000, 2));
            }
            EXPECT_EQ(ReadAll(precious), "precious");
            EXPECT_EQ(fs::hard_link_count(precious), std::string(what) == "a hard link" ? 2u : 1u);
            EXPECT_EQ(
                fs::symlink_status(temp.Path() / ("gamenet.db" + std::string(suffix) + ".damaged")).type(),
                kind);
            EXPECT_FALSE(fs::exists(temp.Path() / "gamenet.db.damaged"));
            services::GameNetworkStore again;
            ASSERT_TRUE(again.Open(file));
            EXPECT_TRUE(again.PlayerScore("easy", "id-bob"));
        }
}

// The tables as another tool may have written them: other case, spacing and quoting, with
// an index added for reading. They are the game's own, and every score in them stays.
TEST(GameNetworkStoreFaultTest, TheSameTablesSpelledOtherwiseAreKept)
{
    testsupport::TempDir temp{"quillo-gamenet-spelled"};
    const fs::path file = temp.Path() / "gamenet.db";
    ExecOn(file,
           "create table \"player\" (\n  slot integer primary key check (slot = 1),\n"
           "  [player_id] text not null,  `alias` Text Not Null);"
           "CREATE TABLE Scores (leaderboard text NOT NULL, player_id TEXT NOT NULL, alias TEXT NOT NULL, "
           "value real NOT NULL, submitted_at INTEGER NOT NULL, primary key (leaderboard, player_id));"
           "create table achievements (player_id TEXT NOT NULL, achievement TEXT NOT NULL, "
           "percent REAL NOT NULL, reported_at integer NOT NULL, PRIMARY KEY (player_id, achievement));"
           "CREATE INDEX by_value ON scores (leaderboard, value);"
           "INSERT INTO scores VALUES ('easy', 'id-ann', 'ann', 4000, 1);");
    ::testing::internal::CaptureStderr();
    services::GameNetworkStore store;
    ASSERT_TRUE(store.Open(file));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "");
    EXPECT_FALSE(fs::exists(temp.Path() / "gamenet.db.damaged"));
    ASSERT_TRUE(store.PlayerScore("easy", "id-ann"));
    EXPECT_TRUE(store.SubmitScore("easy", Player{"id-ann", "ann"}, 3000, 2));
    EXPECT_EQ(store.PlayerScore("easy", "id-ann")->value, 3000);
    EXPECT_TRUE(store.ReportAchievement("id-ann", "first", 100, 3));
}

TEST(GameNetworkStoreFaultTest, AScoreForALockedDatabaseIsKeptAndWrittenLater)
{
    testsupport::TempDir temp{"quillo-gamenet-busy"};
    const fs::path file = temp.Path() / "gamenet.db";
    services::GameNetworkStore store;
    ASSERT_TRUE(store.Open(file));
    const Player ann{"id-ann", "ann"};

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store.SubmitScore("easy", ann, 4000, 1));
    EXPECT_EQ(store.PendingScores(), 1u);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(store.SubmitScore("hard", ann, 9000, 2));
    EXPECT_EQ(store.PendingScores(), 0u);
    const auto kept = store.PlayerScore("easy", ann.id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->value, 4000);
}
} // namespace
