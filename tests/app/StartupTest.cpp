/*
 * Checks the start-up of the program in two ways. The first fixture swaps outside clients for
 * recording ones, runs the start-up routine in-process, and takes a snapshot of the program's
 * state whenever a recording client is called. The snapshots are then compared by position, so the
 * order of calls and what was ready at each call are tested together. The second fixture plays
 * whole headless runs on one documents folder, so what one run saves is there for the next, and
 * reads the results from the JSON dumps.
 */
#include "app/Startup.h"

#include "app/Application.h"

#include "ScriptedRunConfig.h"

#include "game/core/DeviceHelper.h"
#include "game/core/SceneManager.h"
#include "game/libs/RateHelper.h"
#include "game/media/Sheets.h"
#include "game/scenes/MenuSceneFactory.h"

#include "services/NotificationCenter.h"
#include "services/Services.h"

#include "support/DumpSchema.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using nlohmann::json;

// What the start-up routine had done when one of the outside clients heard from it.
struct Step
{
    // Names the moment, and is also what the test compares to check the order of the steps.
    std::string what;
    bool rateModuleLoaded = false, menuModuleLoaded = false;
    bool atlases = false, deviceProfile = false, scene = false, dailyRunCounted = false, rateRecord = false;
    size_t journalEntries = 0; // how many entries the journal held
};

// The nested clients hold a reference to the fixture and append to its list of steps, so the test
// body needs no hooks inside the start-up code.
class StartupTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        engine::EngineConfig cfg;
        cfg.startEpochSeconds = 1714989600;
        mEngine.Start(cfg);
        // A player who connected to the game network before: the start event reconnects.
        std::ofstream(mEngine.Docs() / "quillomat.txt") << R"({"GameCenterConnected": true})";
        // The save file above is written before the platform is prepared and the routine runs, so
        // the start event finds a player who was connected earlier.
        const auto status = app::PreparePlatform(fs::path(QUILLO_SOURCE_DIR) / "settings" / "settings.json");
        ASSERT_TRUE(status) << status.Message();
        mServices = services::MakeHeadlessServices();
        // The three recording clients replace the headless ones before the services become
        // current, so the routine cannot reach the replaced ones.
        mServices->push = std::make_unique<Push>(*this);
        mServices->analytics = std::make_unique<Analytics>(*this);
        mServices->notifications = std::make_unique<Notifications>(*this);
        services::SetCurrent(mServices.get());
    }
    void TearDown() override
    {
        // Modules shut down while the services and the engine still exist. The current pointer is
        // cleared before its owner lets go of the services, so it never points at a destroyed
        // object.
        app::ShutdownModules();
        services::SetCurrent(nullptr);
        mServices.reset();
        mEngine.Stop();
    }

    // Reads the state without changing the start-up: each module is asked whether it is loaded
    // before its instance is used.
    Step Now(const std::string& what) const
    {
        Step s;
        s.what = what;
        s.rateModuleLoaded = game::RateHelper::IsLoaded();
        s.menuModuleLoaded = game::MenuSceneFactory::IsLoaded();
        s.atlases = game::Sheets::IsLoaded();
        s.deviceProfile = game::DeviceHelper::IsLoaded() && game::DeviceHelper::Get().IsInitialized();
        s.scene = game::SceneManager::IsLoaded() && game::SceneManager::Get().CurrentScene();
        std::ifstream save(mEngine.Docs() / "quillomat.txt");
        // Parsing with exceptions off turns a missing or half-written save into a discarded value,
        // which contains no key, so the day simply counts as not recorded yet.
        s.dailyRunCounted = json::parse(save, nullptr, false).contains("LastRun");
        s.rateRecord = fs::exists(mEngine.Docs() / game::RateHelper::DATABASE);
        // The size doubles as a position: entries logged before this moment have a lower index,
        // later ones have this index or higher.
        s.journalEntries = mEngine->GetJournal().Size();
        return s;
    }
    void Record(const std::string& what) { mSteps.push_back(Now(what)); }

    struct Push : services::PushClient
    {
        explicit Push(StartupTest& t) : test(t) {}
        void Start(const std::string&, const std::optional<json>&) override { test.Record("push start"); }
        void Tag(const std::string&, int) override {}
        StartupTest& test;
    };
    struct Analytics : services::AnalyticsClient
    {
        explicit Analytics(StartupTest& t) : test(t) {}
        void Start(const std::string&, const std::string&, const std::string&) override
        {
            test.Record("analytics start");
        }
        void Event(const std::string&, const json&) override {}
        StartupTest& test;
    };
    // Unlike the other two clients, this one passes its calls on to the real base class. It
    // records first, so a snapshot shows the state before the call takes effect.
    struct Notifications : services::NotificationCenter
    {
        explicit Notifications(StartupTest& t) : NotificationCenter({}), test(t) {}
        void SetBadge(int n) override
        {
            test.Record("badge " + std::to_string(n));
            NotificationCenter::SetBadge(n);
        }
        void CancelAll() override
        {
            test.Record("cancel reminders");
            NotificationCenter::CancelAll();
        }
        engine::Status Schedule(int64_t in, const services::LocalNotification& n) override
        {
            // A run of consecutive reminders becomes one step, whose snapshot comes from the first
            // of them. Any other step in between would start a new one and fail the order check.
            if (test.mSteps.empty() || test.mSteps.back().what != "schedule reminders")
                test.Record("schedule reminders");
            return NotificationCenter::Schedule(in, n);
        }
        StartupTest& test;
    };

    testsupport::TestEngine mEngine{"quillo-startup"};
    std::unique_ptr<services::Services> mServices;
    std::vector<Step> mSteps;
};

TEST_F(StartupTest, RunsItsStepsInOrderAndTheStartEventFollowsTheRoutine)
{
    app::RunStartupRoutine();
    Record("routine returned");
    const auto afterRoutine = mEngine.Drain();
    // The test sends the start event itself, after taking the routine's journal, which keeps the
    // effects of the two apart.
    mEngine->GetAppEvents().Emit(engine::AppEvent::Start);
    Record("start event");

    std::vector<std::string> order;
    for (const auto& s : mSteps)
        order.push_back(s.what);
    // Stops the test on a mismatch, because the fixed indices below rely on exactly these seven
    // steps.
    ASSERT_EQ(order, (std::vector<std::string>{"push start", "analytics start", "badge 0", "cancel reminders",
                                               "schedule reminders", "routine returned", "start event"}));
    const auto& push = mSteps[0];
    const auto& analytics = mSteps[1];
    const auto& reminders = mSteps[4];
    const auto& routine = mSteps[5];
    const auto& start = mSteps[6];

    // The push client starts while the modules load: after the rating prompt's module, before
    // the main screen's, and before the atlases.
    EXPECT_TRUE(push.rateModuleLoaded);
    EXPECT_FALSE(push.menuModuleLoaded);
    EXPECT_FALSE(push.atlases);
    // The installation report comes between the two.
    const auto install = std::find_if(afterRoutine.begin(), afterRoutine.end(),
                                      [](const json& e) { return e[0] == "facebook" && e[1] == "install"; });
    ASSERT_NE(install, afterRoutine.end()) << afterRoutine;
    const auto installAt = static_cast<size_t>(install - afterRoutine.begin());
    // If the journal held 3 entries at the push start, the report may sit at index 3 or later; at
    // index 5, analytics must have seen at least 6 entries.
    EXPECT_GE(installAt, push.journalEntries);
    EXPECT_LT(installAt, analytics.journalEntries);
    // The atlases and the device profile come before analytics.
    EXPECT_TRUE(analytics.atlases);
    EXPECT_TRUE(analytics.deviceProfile);
    // Reminders come before the daily-run count and the main screen.
    EXPECT_FALSE(reminders.dailyRunCounted);
    EXPECT_FALSE(reminders.scene);
    EXPECT_TRUE(routine.dailyRunCounted);
    EXPECT_TRUE(routine.scene);
    // The game network is only listening and the rating record is not read until the start
    // event, which reconnects the player and opens the rating record.
    EXPECT_TRUE(testsupport::TestEngine::Entries(afterRoutine, "gamenet").empty());
    EXPECT_FALSE(routine.rateRecord);
    EXPECT_TRUE(start.rateRecord);
    const auto atStart = mEngine.Drain("gamenet");
    ASSERT_FALSE(atStart.empty());
    EXPECT_EQ(atStart[0][1], "init");
}

// Whole runs of the program, one after the other on one documents folder, as a player starts
// the game again and again.
class StartAgainTest : public ::testing::Test
{
  protected:
    // One run from `date`; its dumps.
    std::vector<json> Run(const std::string& date, const std::string& script)
    {
        auto config = ScriptedRunConfig(mDocs.Path());
        config.date = app::ParseDate(date);
        std::istringstream in(script);
        std::ostringstream out, err;
        // An EXPECT rather than an ASSERT, since a fatal assertion cannot be used in a function
        // that returns a value.
        EXPECT_EQ(app::RunHeadless(config, in, out, err), 0) << err.str();
        // A script without a dump command, like the first run below, leaves no JSON to check
        // against the schema.
        if (out.str().find('{') != std::string::npos)
        {
            const auto problems = testsupport::DumpSchema::Get().ProblemsOfRun(out.str());
            EXPECT_TRUE(problems.empty()) << testsupport::Listed(problems);
        }
        std::vector<json> dumps;
        std::istringstream lines(out.str());
        // Each output line is parsed as one dump, so the result keeps the order of the dump
        // commands.
        for (std::string line; std::getline(lines, line);)
            dumps.push_back(json::parse(line));
        return dumps;
    }

    testsupport::TempDir mDocs{"quillo-start-again"};
};

TEST_F(StartAgainTest, TwoStartsInADayLeaveSixRemindersFromTheSecondAndTheFourthStartAsksForARating)
{
    Run("2024-05-06 09:00:00", "start\nwait 1100\nsuspend\n");
    const auto second = Run("2024-05-06 21:30:00", "dump\nstart\nwait 1100\nsuspend\ndump\n");
    // Before the second start the first one's six are pending, 12.5 hours closer.
    ASSERT_EQ(second.at(0)["notifications"].size(), 6u);
    // From 09:00 to 21:30 is 45000 seconds, so the two-day reminder has 172800 - 45000 = 127800
    // seconds left.
    EXPECT_EQ(second[0]["notifications"][0]["in_s"], 2 * 86400 - 45000);
    const auto& reminders = second.at(1)["notifications"];
    // Still six and not twelve: the second start replaces the pending reminders instead of adding
    // to them.
    ASSERT_EQ(reminders.size(), 6u);
    const int days[] = {2, 9, 15, 21, 28, 56};
    for (size_t i = 0; i < 6; ++i)
    {
        // For the first reminder this is 2 * 86400 - 1 = 172799, for the last 56 * 86400 - 1 =
        // 4838399; the badges run from 1 to 6.
        EXPECT_EQ(reminders[i]["in_s"], days[i] * 86400 - 1) << i; // one second after the start
        EXPECT_EQ(reminders[i]["badge"], static_cast<int>(i) + 1) << i;
    }
    // The count of 2 shows that the rating record outlives a run.
    EXPECT_EQ(second[1]["rate"]["kMorvanelUseCount"], 2);
    EXPECT_TRUE(second[1]["alert"].is_null());

    // The third start has no dump to look at; it is played for what it leaves in the shared
    // folder.
    Run("2024-05-07 09:00:00", "start\nwait 1100\nsuspend\n");
    const auto fourth = Run("2024-05-08 09:00:00", "start\nwait 1100\ndump\n");
    EXPECT_EQ(fourth.at(0)["alert"]["title"], "Rate");
    const auto& log = fourth[0]["log"];
    const auto impression =
        std::find(log.begin(), log.end(), json::array({"analytics", "rate:impression", nullptr, nullptr}));
    ASSERT_NE(impression, log.end()) << log;
    // The alert must be the very next log entry, with nothing logged between the impression and
    // the prompt.
    EXPECT_EQ(*std::next(impression), json::array({"alert", "Rate"}));
}
} // namespace
