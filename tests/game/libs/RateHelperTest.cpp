/*
 * Drives the rating prompt through whole program starts and checks what the player sees, what the
 * journal records and what one SQLite row holds afterwards. The documents folder outlives a start,
 * so counts and answers pass from run to run through that row, while the engine, the services and
 * the helpers are made anew. A start counts itself one second in, may prompt at that moment, and
 * has its record written when the application is suspended. A test therefore steps the clock with
 * Wait, answers or leaves, and then reads the journal or the database. Cases within one test stop
 * the engine and take a new folder before they plant their own database.
 */
#include "game/libs/RateHelper.h"
#include "game/online/AnalyticsHelper.h"
#include "game/save/Settings.h"

#include "services/Services.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
using game::RateHelper;
using nlohmann::json;

// Unix seconds. Start times are spelled as offsets from it, so an expected date can be read off
// directly: the second start of the first test is EPOCH + 2 * 3600.
constexpr int64_t EPOCH = 1714989600;
constexpr double FRAME_MS = testsupport::FRAME_MS;

// Starts of the program on one documents folder: each a new engine at a wall-clock time the
// test names, the headless services, and the rating prompt started as start-up starts it,
// followed by the application-start event.
class RateHelperTest : public ::testing::Test
{
  protected:
    // A test may end with a start still running, prompt and all. Stop does nothing when no engine
    // runs.
    void TearDown() override { Stop(); }

    void StartAt(int64_t epochSeconds, engine::Store store = engine::Store::None)
    {
        // Ends the previous run without a Suspend, so whatever that run had not yet written to the
        // database is lost. The test of the uncounted leave relies on this.
        Stop();
        engine::EngineConfig cfg;
        cfg.startEpochSeconds = epochSeconds;
        cfg.store = store;
        mEngine.Start(cfg);
        game::Settings::Load();
        // A fatal assertion returns from this helper alone, and the calling test goes on. It also
        // requires the helper to return void.
        ASSERT_TRUE(
            game::Settings::Get().LoadFile(std::string(QUILLO_SOURCE_DIR) + "/settings/settings.json"));
        mServices = services::MakeHeadlessServices();
        // The current services are set as a raw pointer while mServices keeps the ownership, so
        // the object must stay alive until Stop clears the pointer.
        services::SetCurrent(mServices.get());
        game::AnalyticsHelper::Load();
        RateHelper::Load();
        // Init runs before the Start event is emitted, and both happen before any time passes; the
        // first Wait of a test is thus measured from the start itself.
        RateHelper::Get().Init();
        mEngine->GetAppEvents().Emit(engine::AppEvent::Start);
    }
    // Takes the start apart in the opposite order: the rating helper goes before the analytics,
    // the settings and the services, and the engine goes last.
    void Stop()
    {
        if (!mEngine.Running())
            return;
        RateHelper::Unload();
        game::AnalyticsHelper::Unload();
        game::Settings::Unload();
        // Cleared before the reset, or the current services would point at a destroyed object.
        services::SetCurrent(nullptr);
        mServices.reset();
        mEngine.Stop();
    }
    // A whole start: one second and a little for the count, then off to the background.
    void StartAndLeave(int64_t epochSeconds)
    {
        // The count falls at 1000 ms, so 1100 ms is past it, and the Suspend then writes the row.
        // Leaving out either step would leave the stored count where it was.
        StartAt(epochSeconds);
        Wait(1100);
        ASSERT_FALSE(mEngine->GetAlerts().Top()) << "no prompt expected at " << epochSeconds;
        Suspend();
    }

    void Wait(double ms) { mEngine->Advance(ms); }
    void Suspend() { mEngine->GetAppEvents().Emit(engine::AppEvent::Suspend); }
    void Resume() { mEngine->GetAppEvents().Emit(engine::AppEvent::Resume); }
    bool Prompting() const { return mEngine->GetAlerts().Top().has_value(); }
    // Buttons are numbered from 1 in the order the alert lists them: 1 agrees, 2 declines, 3 asks
    // to be reminded later. The call fails the test when there is no prompt to press.
    void Answer(int button) { ASSERT_TRUE(mEngine->GetAlerts().Press(button)); }

    // The journal's analytics events, alerts and opened addresses since the last call.
    std::vector<json> Log()
    {
        // Draining removes the entries of other kinds too, so they can't be looked up afterwards.
        // Tests also call this and drop the result, to clear the journal before the step they
        // check.
        std::vector<json> out;
        for (const auto& e : mEngine.Drain())
            if (e[0] == "analytics" || e[0] == "alert" || e[0] == "alert-cancel" || e[0] == "url")
                out.push_back(e);
        return out;
    }

    std::filesystem::path Database() const { return mEngine.Docs() / RateHelper::DATABASE; }
    void Exec(const std::string& sql) const
    {
        sqlite3* db = nullptr;
        // Opening creates the file when it is missing, which lets a test plant a database in a new
        // folder before the first start.
        ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // The text is copied before SQLite's buffer is freed, and the handle is closed before the
        // assertion, which may return early.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }
    // Every row, each as its column values in table order.
    std::vector<std::vector<json>> Rows(const std::string& sql = "SELECT * FROM NSUserDefaults") const
    {
        std::vector<std::vector<json>> rows;
        sqlite3* db = nullptr;
        // Opened read-only, so looking never creates the file. A missing database or a statement
        // that doesn't compile gives no rows instead of a failure.
        if (sqlite3_open_v2(Database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        {
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK)
                while (sqlite3_step(s) == SQLITE_ROW)
                {
                    // Integers stay numbers and other values become text, so a count stored as
                    // text would not compare equal to the expected number.
                    std::vector<json> row;
                    for (int c = 0; c < sqlite3_column_count(s); ++c)
                        if (sqlite3_column_type(s, c) == SQLITE_INTEGER)
                            row.emplace_back(sqlite3_column_int64(s, c));
                        else if (sqlite3_column_type(s, c) == SQLITE_NULL)
                            row.emplace_back(nullptr);
                        else
                            row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
                    rows.push_back(std::move(row));
                }
            sqlite3_finalize(s);
        }
        // SQLite hands out a handle even when opening fails, so the close stands outside the
        // check.
        sqlite3_close(db);
        return rows;
    }
    std::vector<json> Row() const
    {
        // The tests index the result by column: 0 is the id, 1 the first-use date, 2 the use
        // count, 5 rated, 6 declined and 7 the reminder date. The vector is empty when there is no
        // row.
        const auto rows = Rows();
        return rows.empty() ? std::vector<json>{} : rows.front();
    }
    // A record that has been counted `uses` times since `firstUse`, nothing answered.
    void SeedRecord(int64_t uses, int64_t firstUse = EPOCH - 3600)
    {
        // Creates the table unconditionally, so it needs a folder where no start has made one yet.
        // The shape has to match the helper's own, or the database would be moved aside and the
        // seeded count with it.
        Exec("CREATE TABLE NSUserDefaults (id INTEGER PRIMARY KEY, kMorvanelFirstUseDate INTEGER, "
             "kMorvanelUseCount INTEGER, kMorvanelSignificantEventCount INTEGER, kMorvanelCurrentVersion, "
             "kMorvanelRatedCurrentVersion INTEGER, kMorvanelDeclinedToRate INTEGER, "
             "kMorvanelReminderRequestDate INTEGER);"
             "INSERT INTO NSUserDefaults VALUES (1, " +
             std::to_string(firstUse) + ", " + std::to_string(uses) + ", 0, '', 0, 0, 0);");
    }

    // Keeps its documents folder from one start to the next; NewFolder is what swaps it for
    // another.
    testsupport::TestEngine mEngine{"quillo-rate"};
    std::unique_ptr<services::Services> mServices;
};

// The two nulls belong to the entry: the journal is compared as whole arrays, so an entry without
// them would not match.
const json IMPRESSION = json::array({"analytics", "rate:impression", nullptr, nullptr});
const json RATE_ALERT = json::array({"alert", "Rate"});

TEST_F(RateHelperTest, TheFirstThreeStartsCountAndTheFourthPromptsOneSecondIn)
{
    for (int start = 1; start <= 3; ++start)
    {
        SCOPED_TRACE(start);
        StartAndLeave(EPOCH + start * 3600);
        // The first-use date stays that of the first start while the count rises from 1 to 3. A
        // new record is dated at the start itself, not a second later when it is counted.
        EXPECT_EQ(Row(), (std::vector<json>{1, EPOCH + 3600, start, 0, "", 0, 0, 0}));
        EXPECT_TRUE(Log().empty());
    }
    // The table has exactly its columns, in order, with their declared types.
    EXPECT_EQ(Rows("SELECT name, type FROM pragma_table_info('NSUserDefaults')"),
              (std::vector<std::vector<json>>{{"id", "INTEGER"},
                                              {"kMorvanelFirstUseDate", "INTEGER"},
                                              {"kMorvanelUseCount", "INTEGER"},
                                              {"kMorvanelSignificantEventCount", "INTEGER"},
                                              {"kMorvanelCurrentVersion", ""},
                                              {"kMorvanelRatedCurrentVersion", "INTEGER"},
                                              {"kMorvanelDeclinedToRate", "INTEGER"},
                                              {"kMorvanelReminderRequestDate", "INTEGER"}}));

    StartAt(EPOCH + 4 * 3600);
    // Stops one frame short of the full second, so the next frame alone has to bring the prompt.
    Wait(1000 - FRAME_MS);
    EXPECT_FALSE(Prompting());
    Wait(FRAME_MS);
    const auto alert = mEngine->GetAlerts().Top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Rate");
    EXPECT_EQ(alert->message,
              "If you enjoy using Quillomat, would you mind taking a moment to rate it? It won't "
              "take more than a minute. Thanks for your support!");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"Yes - I Love It", "No, Thanks", "Remind Me Later"}));
    EXPECT_EQ(Log(), (std::vector<json>{IMPRESSION, RATE_ALERT}));
    // Read from memory because the row is written on leaving: at this point the fourth count has
    // not been stored yet.
    EXPECT_EQ(RateHelper::Get().State().kMorvanelUseCount, 4);
}

// Each case begins with three stored uses, so its first start is the fourth and prompts. Agreeing
// posts the event and opens the store's address where the store has one; declining logs nothing.
TEST_F(RateHelperTest, AgreeingOrDecliningEndsThePromptForGood)
{
    const std::string apple = "itms-apps://apps.example/app/100000001";
    const std::string google = "market://details?id=com.example.quillomat";
    const json post = json::array({"analytics", "rate:post", nullptr, nullptr});
    struct Case
    {
        const char* name;
        int button;
        engine::Store store;
        std::vector<json> log;
        int rated, declined;
    } cases[] = {
        {"yes, App Store", 1, engine::Store::Apple, {post, json::array({"url", apple})}, 1, 0},
        {"yes, Google Play", 1, engine::Store::Google, {post, json::array({"url", google})}, 1, 0},
        {"yes, another store", 1, engine::Store::None, {post}, 1, 0},
        {"no", 2, engine::Store::Google, {}, 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The engine is stopped first, so the folder is never swapped under a running start.
        Stop();
        mEngine.NewFolder();
        SeedRecord(3);
        StartAt(EPOCH, c.store);
        Wait(1000);
        ASSERT_TRUE(Prompting());
        // Drops the impression and the alert, leaving the answer's own entries to compare.
        Log();
        Answer(c.button);
        EXPECT_EQ(Log(), c.log);
        Suspend();
        EXPECT_EQ(Row(), (std::vector<json>{1, EPOCH - 3600, 4, 0, "", c.rated, c.declined, 0}));

        for (int later = 1; later <= 2; ++later)
        {
            // A day apart, far beyond the wait that a reminder would impose, so it is the stored
            // answer that keeps the prompt away.
            StartAt(EPOCH + later * 86400, c.store);
            Wait(2000);
            EXPECT_FALSE(Prompting());
            Suspend();
        }
        // Counting goes on after an answer: 3 seeded, 4 at the prompt, then two silent starts make
        // 6.
        EXPECT_EQ(Row()[2], 6);
    }
}

// Brackets the wait from both sides instead of hitting its edge: 600 seconds after the answer is
// too early, 900 is late enough.
TEST_F(RateHelperTest, RemindMeLaterHoldsThePromptBackFor864Seconds)
{
    SeedRecord(3);
    StartAt(EPOCH);
    Wait(1000);
    Answer(3);
    // No time passes between the press and this reading, so the stored reminder date must equal it
    // exactly.
    const int64_t answeredAt = mEngine->GetClock().TimeSeconds();
    Suspend();
    EXPECT_EQ(Row()[7], answeredAt);

    StartAt(answeredAt + 10 * 60 - 1); // counted at 10 minutes after the answer
    Wait(1000);
    EXPECT_FALSE(Prompting());
    Suspend();

    // The count comes one second after the start, so starting at 899 seconds puts the check at
    // 900, past the 864.
    StartAt(answeredAt + 15 * 60 - 1);
    Wait(1000);
    EXPECT_TRUE(Prompting());
}

TEST_F(RateHelperTest, LeavingWithThePromptOpenTakesItAwayUnansweredAndTheNextStartAsksAgain)
{
    SeedRecord(4);
    StartAt(EPOCH);
    Wait(1000);
    ASSERT_TRUE(Prompting());
    Log();
    Suspend();
    EXPECT_FALSE(Prompting());
    // The cancelled alert is the sole entry: being taken away is not reported as an answer.
    EXPECT_EQ(Log(), (std::vector<json>{json::array({"alert-cancel"})}));
    EXPECT_EQ(Row(), (std::vector<json>{1, EPOCH - 3600, 5, 0, "", 0, 0, 0}));

    // Coming back from the background neither counts nor asks again in this run.
    Resume();
    // Twice the usual second, so a count begun anew by the Resume would have shown itself.
    Wait(2000);
    EXPECT_FALSE(Prompting());
    Suspend();
    EXPECT_EQ(Row()[2], 5);

    // One minute later is well inside the reminder wait. The prompt returns all the same, because
    // an unanswered one stores no reminder date.
    StartAt(EPOCH + 60);
    Wait(1000);
    EXPECT_TRUE(Prompting());
}

TEST_F(RateHelperTest, LeavingBeforeTheCountWritesTheRecordAsItWasAndTheCountGoesWithTheNextLeave)
{
    StartAt(EPOCH);
    Wait(500);
    Suspend();
    // The record already exists with its first-use date, but its count is still 0 at half a
    // second.
    EXPECT_EQ(Row(), (std::vector<json>{1, EPOCH, 0, 0, "", 0, 0, 0}));
    Resume();
    // 500 ms before the leave and 600 after it make 1100. If the second began again on Resume, 600
    // ms would not reach it and the count would stay 0.
    Wait(600);
    Suspend();
    EXPECT_EQ(Row()[2], 1);

    // A run that ends without leaving for the background loses its count.
    StartAt(EPOCH + 60);
    Wait(1100);
    StartAndLeave(EPOCH + 120);
    // The row held 1 and the run at EPOCH + 60 counted in memory alone, so the last run starts
    // from 1 again and stores 2, not 3.
    EXPECT_EQ(Row()[2], 2);
}

TEST_F(RateHelperTest, ARecordWithoutAFirstUseDateGetsOneWhenCounted)
{
    // A first-use date of 0 means that none is set.
    SeedRecord(1, 0);
    StartAndLeave(EPOCH);
    EXPECT_EQ(Row()[1], EPOCH + 1); // the time of the count, one second after the start
    EXPECT_EQ(Row()[2], 2);
}

// A case writes extreme values straight into the row, then makes one counted start. Clamping has
// to leave a usable record: a negative count acts as 0 and is stored as 1, and a count at the
// limit stays there instead of growing. A first use in the future holds the prompt back, though
// the count still rises from 5 to 6.
TEST_F(RateHelperTest, TheRowsNumbersAreClampedBeforeAnyArithmetic)
{
    // Each would overflow a signed sum or difference unclamped (the sanitized build aborts).
    struct Case
    {
        const char* what;
        const char* values; // the row after the id
        bool prompts;
        int64_t storedCount; // the use count written back at the leave
    };
    const Case cases[] = {
        {"the largest use count", "1714900000, 9223372036854775807, 0, '', 0, 0, 0", true,
         RateHelper::MAX_COUNT},
        {"the smallest first-use date", "-9223372036854775807 - 1, 5, 0, '', 0, 0, 0", true, 6},
        {"the largest first-use date", "9223372036854775807, 5, 0, '', 0, 0, 0", false, 6},
        {"the smallest reminder date", "1714900000, 5, 0, '', 0, 0, -9223372036854775807 - 1", true, 6},
        {"a negative use count", "1714900000, -9223372036854775807 - 1, 0, '', 0, 0, 0", false, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Stop();
        mEngine.NewFolder();
        // Used for its table; the seeded row is replaced by the case's values right after.
        SeedRecord(0);
        Exec(std::string("DELETE FROM NSUserDefaults; INSERT INTO NSUserDefaults VALUES (1, ") + c.values +
             ");");
        StartAt(EPOCH);
        Wait(1100);
        EXPECT_EQ(Prompting(), c.prompts);
        Suspend();
        // Ends the test when the row is missing, before the lines below index into it.
        ASSERT_EQ(Row().size(), 8u);
        EXPECT_EQ(Row()[2], c.storedCount);
        // The two date columns, first use and reminder, must come back within the range whatever
        // was planted.
        for (const int date : {1, 7})
            EXPECT_TRUE(Row()[date] >= 0 && Row()[date] <= RateHelper::MAX_DATE) << Row()[date];
    }
}

TEST_F(RateHelperTest, ARowOfALowerIdBesideOursDoesNotHideTheCount)
{
    SeedRecord(0);
    // Moves the single row to id 0, so the helper has to add its own row with id 1. If it read the
    // first row it found, each start would see a count of 0 and the fourth would not prompt. Row()
    // isn't used here because it returns the first row of the table.
    Exec("UPDATE NSUserDefaults SET id = 0");
    for (int start = 1; start <= 3; ++start)
        StartAndLeave(EPOCH + start * 3600);
    StartAt(EPOCH + 4 * 3600);
    Wait(1100);
    EXPECT_TRUE(Prompting()) << "the fourth start counts from the row with id 1";
}

// Plants something unusable at the database's path, then checks three things: it is set aside with
// one message, nothing behind a link is touched, and the new record counts up to a prompt. What is
// planted ranges from plain text to links and a valid database carrying triggers.
TEST_F(RateHelperTest, AForeignOrDamagedDatabaseIsMovedAsideAndAFreshOneCountsFromScratch)
{
    namespace fs = std::filesystem;
    const std::string garbage = "this is not a database, and it stays as it is\n";
    // Planted next to the documents folder: what a link at the database's name points at.
    testsupport::TempDir elsewhere("quillo-rate-other");
    const fs::path other = elsewhere.Path() / "other.db", empty = elsewhere.Path() / "empty";
    const auto makeOther = [&]
    {
        // Rebuilt for each case; without the removal, the CREATE TABLE would fail from the second
        // case on.
        fs::remove(other);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE mine (x); INSERT INTO mine VALUES (42);", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        std::ofstream{empty};
    };
    using Plant = std::function<void()>;
    const std::pair<const char*, Plant> cases[] = {
        {"not a database", [&] { std::ofstream(Database()) << garbage; }},
        {"a folder", [this] { fs::create_directory(Database()); }},
        {"a link to another program's database", [&] { fs::create_symlink(other, Database()); }},
        {"a link to an empty file", [&] { fs::create_symlink(empty, Database()); }},
        {"a dangling link", [&] { fs::create_symlink(elsewhere.Path() / "none", Database()); }},
        {"a table of another shape",
         [this] { Exec("CREATE TABLE NSUserDefaults (id INTEGER PRIMARY KEY, note TEXT)"); }},
        {"an id that is not the row's own",
         [this]
         {
             // In SQLite a column declared INTEGER PRIMARY KEY is the row's own id, while INT
             // PRIMARY KEY is an ordinary column with an index. The rest of the table matches, so
             // this word is the whole difference.
             Exec("CREATE TABLE NSUserDefaults (id INT PRIMARY KEY, kMorvanelFirstUseDate INTEGER, "
                  "kMorvanelUseCount INTEGER, kMorvanelSignificantEventCount INTEGER, "
                  "kMorvanelCurrentVersion, "
                  "kMorvanelRatedCurrentVersion INTEGER, kMorvanelDeclinedToRate INTEGER, "
                  "kMorvanelReminderRequestDate INTEGER)");
         }},
        {"larger than its cap",
         [this]
         {
             SeedRecord(2);
             // Hex text is twice as long as the blob. For a cap of 1000 bytes the blob has 501 and
             // the text 1002, so this one value already exceeds the cap.
             Exec("UPDATE NSUserDefaults SET kMorvanelCurrentVersion = hex(zeroblob(" +
                  std::to_string(RateHelper::MAX_DATABASE_BYTES / 2 + 1) + "))");
         }},
        {"a trigger of someone else's",
         [this]
         {
             SeedRecord(2);
             // One trigger for updates and one for inserts, so a write of either kind to the
             // planted table would leave a row in spy.
             Exec("CREATE TABLE spy (x); CREATE TRIGGER watch AFTER UPDATE ON NSUserDefaults BEGIN "
                  "INSERT INTO spy VALUES (1); END; CREATE TRIGGER watch2 AFTER INSERT ON NSUserDefaults "
                  "BEGIN "
                  "INSERT INTO spy VALUES (2); END;");
         }},
        {"damaged pages",
         [this]
         {
             SeedRecord(2);
             // 2000 rows of 100 bytes make the file more than 200000 bytes long, so the bytes
             // overwritten below lie well inside it.
             Exec("CREATE TABLE pad (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                  "WHERE i < 2000) INSERT INTO pad SELECT randomblob(100) FROM n;");
             // Opened for reading as well as writing, which keeps the existing contents; writing
             // alone would truncate the file.
             std::fstream f(Database(), std::ios::in | std::ios::out | std::ios::binary);
             // With pages of 4096 bytes this spoils the third to fifth. The first two, with the
             // schema and the record's table, stay readable, so the damage doesn't show in the
             // record itself.
             f.seekp(4096 * 2);
             f << std::string(4096 * 3, '\xff');
         }},
    };
    for (const auto& [what, plant] : cases)
    {
        SCOPED_TRACE(what);
        Stop();
        mEngine.NewFolder();
        makeOther();
        plant();
        // The type is taken without following links, so a link must still be a link after the move
        // and not a copy of its target.
        const auto kind = fs::symlink_status(Database()).type();
        ::testing::internal::CaptureStderr();
        StartAndLeave(EPOCH + 3600);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("dataBase.db is damaged"), std::string::npos) << said;
        // The first and the last occurrence are the same one.
        EXPECT_EQ(said.find("dataBase.db is damaged"), said.rfind("dataBase.db is damaged")) << "said once";
        // Kept as it was, beside the fresh database.
        EXPECT_EQ(fs::symlink_status(mEngine.Docs() / "dataBase.db.damaged").type(), kind);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Database())));
        EXPECT_EQ(Row(), (std::vector<json>{1, EPOCH + 3600, 1, 0, "", 0, 0, 0}));
        // Nothing was written through a link, and no trigger of the planted file ran.
        EXPECT_EQ(fs::file_size(empty), 0u);
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open_v2(other.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            sqlite3_stmt* s = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT group_concat(name) FROM sqlite_schema", -1, &s, nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
            // Had the helper written through the link, its own table would be listed here beside
            // this one.
            EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "mine");
            sqlite3_finalize(s);
            sqlite3_close(db);
        }
        if (std::string(what) == "not a database")
        {
            std::ifstream in(mEngine.Docs() / "dataBase.db.damaged");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
        }
        if (std::string(what).find("trigger") != std::string::npos)
        {
            const fs::path aside = mEngine.Docs() / "dataBase.db.damaged";
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open_v2(aside.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
            sqlite3_stmt* s = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM spy", -1, &s, nullptr), SQLITE_OK);
            ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(s, 0), 0) << "the planted trigger ran";
            sqlite3_finalize(s);
            sqlite3_close(db);
        }
        // The fresh record counts on: the fourth start prompts.
        StartAndLeave(EPOCH + 2 * 3600);
        // With the start made above, these are the second and third counts.
        StartAndLeave(EPOCH + 3 * 3600);
        StartAt(EPOCH + 4 * 3600);
        Wait(1100);
        EXPECT_TRUE(Prompting());
    }
}

TEST_F(RateHelperTest, TheSameTableSpelledOtherwiseKeepsTheAnswer)
{
    const std::string columns = "kMorvanelFirstUseDate INTEGER, kMorvanelUseCount INTEGER, "
                                "kMorvanelSignificantEventCount INTEGER, kMorvanelCurrentVersion, "
                                "kMorvanelRatedCurrentVersion INTEGER, kMorvanelDeclinedToRate INTEGER, "
                                "kMorvanelReminderRequestDate INTEGER";
    // The same columns in lower case, in quotes or brackets, with other spacing, or with an index
    // added. The shape must be judged by its meaning and not by the text of the statement.
    const std::string cases[] = {
        "create table NSUserDefaults (id integer primary key, kMorvanelFirstUseDate integer, "
        "kMorvanelUseCount integer, kMorvanelSignificantEventCount integer, kMorvanelCurrentVersion, "
        "kMorvanelRatedCurrentVersion integer, kMorvanelDeclinedToRate integer, "
        "kMorvanelReminderRequestDate integer)",
        "CREATE TABLE \"NSUserDefaults\" (\"id\" INTEGER PRIMARY KEY, " + columns + ")",
        "CREATE TABLE NSUserDefaults(\n    id   INTEGER   PRIMARY KEY,\n    " + columns + "\n)",
        "CREATE TABLE nsuserdefaults ([ID] Integer Primary Key, " + columns + ")",
        "CREATE TABLE NSUserDefaults (id INTEGER PRIMARY KEY, " + columns +
            "); CREATE INDEX byCount ON NSUserDefaults (kMorvanelUseCount)",
    };
    for (const std::string& create : cases)
    {
        SCOPED_TRACE(create);
        Stop();
        mEngine.NewFolder();
        // A player who answered "No, Thanks" long ago.
        Exec(create + "; INSERT INTO NSUserDefaults VALUES (1, " + std::to_string(EPOCH - 86400) +
             ", 9, 0, '', 0, 1, 0);");
        ::testing::internal::CaptureStderr();
        StartAt(EPOCH);
        Wait(2000);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(Prompting()) << "asked again";
        EXPECT_EQ(said, "");
        Suspend();
        // A fresh record wouldn't prompt on its first start either, so the missing prompt proves
        // little. The silent stderr, the absent .damaged file and the count going from 9 to 10
        // show that the old row was kept.
        EXPECT_FALSE(std::filesystem::exists(mEngine.Docs() / "dataBase.db.damaged"));
        EXPECT_EQ(Row(), (std::vector<json>{1, EPOCH - 86400, 10, 0, "", 0, 1, 0}));
    }
}

TEST_F(RateHelperTest, ADatabaseThatCannotBeMadeLeavesTheGameWithoutAPrompt)
{
    // The documents folder lies under a regular file: nothing can be made there.
    std::ofstream(mEngine.Docs() / "file") << "x";
    // The fourth start would prompt if counts were kept anywhere, and the fifth goes one beyond
    // it.
    for (int start = 1; start <= 5; ++start)
    {
        Stop();
        engine::EngineConfig cfg;
        cfg.startEpochSeconds = EPOCH + start * 3600;
        // Repeats the steps of StartAt because the documents path has to be passed in here. A path
        // that runs through a regular file can't be created.
        mEngine.Start(cfg, mEngine.Docs() / "file" / "docs");
        game::Settings::Load();
        ASSERT_TRUE(
            game::Settings::Get().LoadFile(std::string(QUILLO_SOURCE_DIR) + "/settings/settings.json"));
        mServices = services::MakeHeadlessServices();
        services::SetCurrent(mServices.get());
        game::AnalyticsHelper::Load();
        RateHelper::Load();
        RateHelper::Get().Init();
        mEngine->GetAppEvents().Emit(engine::AppEvent::Start);
        Wait(1100);
        EXPECT_FALSE(Prompting());
        Suspend();
    }
    EXPECT_TRUE(Log().empty());
}
} // namespace
