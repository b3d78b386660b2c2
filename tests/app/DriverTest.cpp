/*
 * Runs driver scripts and checks their exit status, error text and JSON dumps at two levels.
 * HeadlessRunTest passes a script to app::RunHeadless, which brings up the whole program on a
 * temporary documents folder, and checks each run's dumps against the schema. DriverTest gives a
 * Driver a bare engine, whose display objects, hooks, timers and alerts the test sets up itself,
 * and counts frames exactly. In both, a script line that can't be carried out ends the run with
 * status 2 and a message, and the lines after it don't run.
 */
#include "app/Driver.h"

#include "app/Application.h"
#include "app/Dump.h"

#include "app/DriverHooks.h"

#include "engine/display/Shapes.h"

#include "support/DumpSchema.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Expects one complete JSON document per line; a line that doesn't parse throws and fails the
// test, and empty output gives an empty list.
std::vector<nlohmann::json> DumpsOf(const std::string& out)
{
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        dumps.push_back(nlohmann::json::parse(line));
    return dumps;
}

// Every dump of the output against the dump's schema.
void ExpectDumpsKeepTheirShape(const std::string& out)
{
    const auto problems = testsupport::DumpSchema::Get().ProblemsOfRun(out);
    EXPECT_TRUE(problems.empty()) << testsupport::Listed(problems);
}

// The whole program, headless, in this process: the real start-up on the generated assets.
class HeadlessRunTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mConfig.headless = true;
        mConfig.script = "-";
        // The temporary folder takes the run's saved files, so they can't leak into another test,
        // while several runs within one test share them.
        mConfig.docs = mDocs;
        mConfig.assets = QUILLO_ASSET_DIR;
        mConfig.settings = fs::path(QUILLO_SOURCE_DIR) / "settings" / "settings.json";
        // A fixed seed and date give every run the same starting values, whatever the machine's
        // clock says.
        mConfig.seed = 1;
        mConfig.date = app::ParseDate("2024-05-06 10:00:00");
    }
    int Run(const std::string& script)
    {
        // The streams are new for each call, so mOut and mErr hold the latest run alone.
        // DriverTest differs: its streams gather the text of all runs in a test.
        std::istringstream in(script);
        std::ostringstream out, err;
        const int status = app::RunHeadless(mConfig, in, out, err);
        mOut = out.str();
        mErr = err.str();
        // Whatever a run of the whole program prints keeps the dump's shape.
        if (mOut.find('{') != std::string::npos)
            ExpectDumpsKeepTheirShape(mOut);
        return status;
    }

    // Must stay above mDocs, which is initialised from its path; members are built in the order
    // they are declared.
    testsupport::TempDir mTemp{"quillo-e2e"};
    fs::path mDocs = mTemp.Path();
    app::Config mConfig;
    std::string mOut, mErr;
};

TEST_F(HeadlessRunTest, StartOpensTheMainScreenOnTheContentArea)
{
    mConfig.screenWidth = 1080;
    mConfig.screenHeight = 1920;
    ASSERT_EQ(Run("dump\nstart\ndump\n"), 0) << mErr;
    const auto dumps = DumpsOf(mOut);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(dumps[0]["device"].is_null());
    EXPECT_TRUE(dumps[0]["scene"].is_null());
    // The content is 800 wide and keeps the screen's proportions: 800 * 1920 / 1080 is 1422.2, and
    // the height expected is the next whole number up.
    EXPECT_EQ(dumps[1]["content"], nlohmann::json({800, 1423}));
    EXPECT_EQ(dumps[1]["hd"], true);
    EXPECT_EQ(dumps[1]["scene"], "menu");
    EXPECT_EQ(dumps[1]["device"], nlohmann::json({{"isApple", false}, {"isAndroid", true}}));
    // The start command itself runs one frame, so the clock stands at 1000 / 60, about 16.7 ms,
    // without any wait.
    EXPECT_NEAR(dumps[1]["t"].get<double>(), 1000.0 / 60, 0.1);
    // The documented member order, which a reader of the raw line relies on.
    const char* order[] = {"t",     "content", "hd",    "device", "scene",         "menu", "game", "popups",
                           "alert", "buttons", "music", "badge",  "notifications", "save", "rate", "log"};
    size_t at = 0;
    for (const char* name : order)
    {
        // The search goes on from the previous match, so a name that comes too early in the line
        // isn't found there. The colon in the pattern keeps the value in "scene":"menu" from
        // passing for the member "menu".
        const size_t found = mOut.find(std::string("\"") + name + "\":", at);
        ASSERT_NE(found, std::string::npos) << name;
        at = found;
    }
}

TEST_F(HeadlessRunTest, DefaultScreenAndAppleModel)
{
    mConfig.model = "iPhone";
    ASSERT_EQ(Run("start\nwait 1000\ndump\nquit\ndump\n"), 0) << mErr;
    const auto dumps = DumpsOf(mOut);
    ASSERT_EQ(dumps.size(), 1u); // nothing runs after quit
    EXPECT_EQ(dumps[0]["content"], nlohmann::json({800, 1420}));
    EXPECT_EQ(dumps[0]["hd"], false);
    EXPECT_EQ(dumps[0]["device"]["isApple"], true);
    // One frame from start and 60 frames from the wait make 61 frames, about 1016.7 ms.
    EXPECT_NEAR(dumps[0]["t"].get<double>(), 1000 + 1000.0 / 60, 0.1);
}

TEST_F(HeadlessRunTest, ABadLineStopsTheRunNamingItsNumber)
{
    // Each pair is a bad line and a part of the message it must give. Some lines have the wrong
    // form, such as "wait" with no time; others are well formed but can't be done in the current
    // state, such as a second "start" or "alert 1" with no alert showing.
    const std::pair<const char*, const char*> cases[] = {
        {"jump", "unknown command \"jump\""},
        {"wait", "usage: wait MS"},
        {"wait -5", "0 or more"},
        {"wait soon", "milliseconds"},
        {"tap 10", "usage: tap X Y"},
        {"down 1 y", "two numbers"},
        {"tap-line 3", "no match"},
        {"tap-line zero", "line id"},
        {"tap-button nothing", "no button \"nothing\""},
        {"alert 1", "no alert"},
        {"start", "already started"},
        {"turn player", "usage: turn computer"},
        {"turn computer", "no match"},
        {"position .. ..", "no match"},
        {"service", "usage: service"},
        {"service weather sunny", "unknown service"},
        {"service facebook login maybe", "login ok|cancel"},
        {"service facebook friends 1,,2", "friends wants: ID,ID"},
        {"service gamenet player", "player ALIAS"},
        {"service url now", "takes nothing"},
        {"screenshot", "usage: screenshot FILE"},
        {"dump now", "usage: dump"},
        {"key", "usage: key NAME"},
        {"key Sideways", "no key named \"Sideways\""},
        {"key Shift+", "no key named \"Shift+\""},
        {"hover 10", "usage: hover X Y"},
        {"hover here there", "two numbers"},
    };
    for (const auto& [line, message] : cases)
    {
        // The bad line is the third: the comment line before it is skipped as a command but still
        // counts in the line number. The dump after it would print something if the run went on.
        const std::string script = std::string("start\n# a comment\n") + line + "\ndump\n";
        EXPECT_EQ(Run(script), 2) << line;
        EXPECT_NE(mErr.find("line 3: "), std::string::npos) << line << ": " << mErr;
        EXPECT_NE(mErr.find(message), std::string::npos) << line << ": " << mErr;
        EXPECT_TRUE(mOut.empty()) << line; // the run stopped before the dump
    }
}

TEST_F(HeadlessRunTest, WellFormedServiceLinesAreTaken)
{
    // None of these lines needs a started program, as the script has no start. They cover the
    // forms close to those refused above: "url" with no argument, a list of friends without an
    // empty item, and a dialog answer given as one percent-encoded word.
    EXPECT_EQ(Run("service gamenet player Alice\nservice gamenet player none\nservice facebook login cancel\n"
                  "service facebook friends 10,20\nservice facebook dialog request=1&to%5B0%5D=7\n"
                  "service facebook request error\nservice url\n"),
              0)
        << mErr;
}

TEST_F(HeadlessRunTest, SaveAndRateRecordsAreReadFromDiskWithoutCreatingThem)
{
    ASSERT_EQ(Run("dump\n"), 0) << mErr;
    auto dump = DumpsOf(mOut).at(0);
    EXPECT_TRUE(dump["save"].is_null());
    EXPECT_TRUE(dump["rate"].is_null());
    // Opening a database with SQLite's default flags creates the file, so a dump that merely looks
    // for a rate record could leave an empty one behind.
    EXPECT_FALSE(fs::exists(mDocs / "dataBase.db"));

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next run reads it.
    std::ofstream(mDocs / "quillomat.txt") << R"({"WinsEasy":2})";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((mDocs / "dataBase.db").c_str(), &db), SQLITE_OK);
    // Two rows with different values show which one the dump takes: the row with id 1. The column
    // types also check that integers, text and reals keep their JSON types.
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE NSUserDefaults (id INTEGER PRIMARY KEY, runs INTEGER, rated TEXT, w REAL);"
                     "INSERT INTO NSUserDefaults VALUES (1, 4, 'no', 0.5);"
                     "INSERT INTO NSUserDefaults VALUES (2, 9, 'yes', 1.5);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(Run("dump\n"), 0) << mErr;
    dump = DumpsOf(mOut).at(0);
    EXPECT_EQ(dump["save"], nlohmann::json({{"WinsEasy", 2}}));
    EXPECT_EQ(dump["rate"], nlohmann::json({{"id", 1}, {"runs", 4}, {"rated", "no"}, {"w", 0.5}}));

    // A save file that can't be parsed reads as null, the same as a missing one, and doesn't
    // throw.
    std::ofstream(mDocs / "quillomat.txt") << "{not json";
    EXPECT_TRUE(app::ReadSaveFile(mDocs / "quillomat.txt").is_null());
    // SQLite accepts a file of zero bytes as an empty database, so the open succeeds and it is the
    // query that fails.
    std::ofstream(mDocs / "other.db") << "";
    EXPECT_TRUE(app::ReadRateRow(mDocs / "other.db").is_null()); // no such table
}

TEST_F(HeadlessRunTest, AModeButtonSwitchesToAFreshMatchScene)
{
    // The wait gives the switch of scenes time to finish, so the second dump shows the buttons of
    // the match and no longer those of the main screen.
    ASSERT_EQ(Run("start\ndump\ntap-button easy\nwait 500\ndump\n"), 0) << mErr;
    const auto dumps = DumpsOf(mOut);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["scene"], "menu");
    EXPECT_TRUE(dumps[0]["buttons"].contains("easy"));
    EXPECT_EQ(dumps[1]["scene"], "game");
    EXPECT_TRUE(dumps[1]["buttons"].contains("pause"));
    EXPECT_FALSE(dumps[1]["buttons"].contains("easy")); // the main screen is gone
}

TEST_F(HeadlessRunTest, RunsCanFollowEachOtherInOneProcess)
{
    // A second "start" within one run is refused, so each pass works only if the run before it has
    // cleared its state; anything left behind in the process would show up from the second pass
    // on.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(Run("start\nwait 100\ndump\n"), 0) << mErr;
        EXPECT_EQ(DumpsOf(mOut).at(0)["scene"], "menu");
    }
}

// The driver against a bare engine, with display objects and hooks the test sets up.
class DriverTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The engine has to be running before it is dereferenced for the driver, which is handed
        // the engine, the start-up callback and both output streams.
        mEngine.Start();
        mDriver = std::make_unique<app::Driver>(
            *mEngine, [this] { ++mStarts; }, mOut, mErr);
    }
    void TearDown() override
    {
        // The hooks belong to the process and not to the fixture, and some hold references to a
        // test's local variables, so they are put back before the next test can call them. The
        // driver then goes before the engine it works on.
        app::DriverHooks::Get().Reset();
        mDriver.reset();
        mEngine.Stop();
    }
    int Run(const std::string& script)
    {
        std::istringstream in(script);
        // The same driver serves every Run of a test, so engine time, display objects and printed
        // text carry over from one script to the next.
        return mDriver->Run(in);
    }
    // A named, touchable rectangle that records the phases it takes.
    engine::Rect* Button(const std::string& name, double x, double y, std::vector<engine::TouchEvent>& log)
    {
        // The position is the rectangle's centre: at (300, 500) it covers x 250 to 350 and y 480
        // to 520. The handler keeps a reference to the log, which must therefore outlive the
        // touches, and returns true to take each event.
        auto* rect = mEngine->Root().New<engine::Rect>(100, 40);
        rect->SetName(name);
        rect->SetPosition(x, y);
        rect->SetTouchHandler(
            [&log](const engine::TouchEvent& e)
            {
                log.push_back(e);
                return true;
            });
        return rect;
    }
    // Gives the last dump of all that the driver has printed in this test, or a null value when
    // there is none.
    nlohmann::json LastDump()
    {
        auto dumps = DumpsOf(mOut.str());
        return dumps.empty() ? nlohmann::json() : dumps.back();
    }

    testsupport::TestEngine mEngine{"quillo-driver"};
    // Copied from mEngine while the fixture is being built, so it has to be declared after it.
    fs::path mDocs = mEngine.Docs();
    std::ostringstream mOut, mErr;
    std::unique_ptr<app::Driver> mDriver;
    int mStarts = 0;
};

TEST_F(DriverTest, StartRunsTheStartUpThenOneFrame)
{
    ASSERT_EQ(Run("start\n"), 0) << mErr.str();
    EXPECT_EQ(mStarts, 1);
    EXPECT_EQ(mEngine->FrameCount(), 1);
}

TEST_F(DriverTest, WaitAndTapKeepTheSixtyHertzGrid)
{
    // The tap ends at frame 63, which is 1050 ms; waiting 50 ms more leads to 1100 ms, exactly
    // frame 66.
    ASSERT_EQ(Run("start\nwait 1000\ntap 5 5\nwait 50\n"), 0) << mErr.str();
    // 1 frame, 60 frames in 1000 ms, 2 for the tap, then 3 more reach 50 ms further.
    EXPECT_EQ(mEngine->FrameCount(), 1 + 60 + 2 + 3);
    EXPECT_NEAR(mEngine->GetClock().NowMs(), 66 * 1000.0 / 60, 1e-6);
}

TEST_F(DriverTest, TapButtonPressesTheTopMostShownObjectOfThatName)
{
    std::vector<engine::TouchEvent> below, above, hidden;
    // Both objects named "ok" are shown and don't overlap, so the empty log of the first proves
    // that the name is resolved to the one added later. The hidden one must be neither listed nor
    // pressed.
    Button("ok", 100, 100, below);
    Button("ok", 300, 500, above);
    Button("ghost", 300, 300, hidden)->SetVisible(false);
    ASSERT_EQ(Run("tap-button ok\ndump\n"), 0) << mErr.str();
    EXPECT_TRUE(below.empty());
    ASSERT_EQ(above.size(), 2u);
    EXPECT_EQ(above[0].phase, engine::Phase::Began);
    EXPECT_EQ(above[1].phase, engine::Phase::Ended);
    EXPECT_DOUBLE_EQ(above[1].x, 300);
    EXPECT_DOUBLE_EQ(above[1].y, 500);
    // A button is dumped as left, top, width and height, not by its centre: 300 - 50 is 250 and
    // 500 - 20 is 480.
    EXPECT_EQ(LastDump()["buttons"], nlohmann::json({{"ok", {250, 480, 100, 40}}}));
    EXPECT_EQ(Run("tap-button ghost\n"), 2);
    EXPECT_NE(mErr.str().find("no button \"ghost\""), std::string::npos);
}

TEST_F(DriverTest, ANameUnderAFullScreenBackdropIsNotOnScreen)
{
    std::vector<engine::TouchEvent> under, onTop, backdropTouches;
    Button("pause", 700, 60, under);
    // A popup's backdrop: full screen, taking touches even while faded in from alpha 0.
    const auto& content = mEngine->Content();
    auto* backdrop = mEngine->Root().New<engine::Rect>(content.width, content.height);
    backdrop->SetPosition(content.width / 2.0, content.height / 2.0);
    backdrop->SetAlpha(0);
    // Nothing of the backdrop can be seen at alpha 0, but since it takes touches it still has to
    // cover the names beneath it.
    backdrop->SetHitTestable(true);
    backdrop->SetTouchHandler(
        [&backdropTouches](const engine::TouchEvent& e)
        {
            backdropTouches.push_back(e);
            return true;
        });
    // Added after the backdrop, so it lies on top of it and stays a button.
    Button("resume", 400, 600, onTop);
    ASSERT_EQ(Run("dump\ntap-button resume\n"), 0) << mErr.str();
    EXPECT_EQ(LastDump()["buttons"], nlohmann::json({{"resume", {350, 580, 100, 40}}}));
    EXPECT_EQ(onTop.size(), 2u);
    EXPECT_EQ(Run("tap-button pause\n"), 2);
    EXPECT_NE(mErr.str().find("no button \"pause\""), std::string::npos);
    EXPECT_TRUE(under.empty());
    // The tap on "resume" was taken by the button and didn't reach the backdrop, and the refused
    // tap on "pause" sent no touch at all instead of pressing whatever lay in the way.
    EXPECT_TRUE(backdropTouches.empty());
    // Once the backdrop has gone, the name underneath is a button again.
    backdrop->RemoveSelf();
    // A frame lasts about 16.7 ms, so 17 ms lets at least one pass between the removal and the
    // tap.
    ASSERT_EQ(Run("wait 17\ntap-button pause\n"), 0) << mErr.str();
    EXPECT_EQ(under.size(), 2u);
}

TEST_F(DriverTest, TapButtonReleasesWhereAMovingButtonIsThen)
{
    // Like a popup's button while the window grows: it moves away from the press point.
    std::vector<engine::TouchEvent> log;
    engine::Rect* button = Button("playagain", 400, 715, log);
    button->SetTouchHandler(
        [&log, button](const engine::TouchEvent& e)
        {
            log.push_back(e);
            if (e.phase == engine::Phase::Began)
                button->SetPosition(400, 795);
            return true;
        });
    ASSERT_EQ(Run("tap-button playagain\n"), 0) << mErr.str();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_DOUBLE_EQ(log[0].y, 715);
    EXPECT_EQ(log[1].phase, engine::Phase::Ended);
    EXPECT_DOUBLE_EQ(log[1].x, 400);
    EXPECT_DOUBLE_EQ(log[1].y, 795);
}

TEST_F(DriverTest, TouchPhasesAreDispatchedOnTheNextFrame)
{
    std::vector<engine::TouchEvent> log;
    Button("pad", 200, 200, log);
    // Both commands only queue their touches, and neither runs a frame, so the log is still empty
    // when this script ends.
    ASSERT_EQ(Run("down 190 195\nmove 210 205\n"), 0);
    EXPECT_TRUE(log.empty());
    // The press and the move arrive in the order they were given, before the release that is
    // queued after them. Both points lie inside the pad, which covers x 150 to 250 and y 180 to
    // 220.
    ASSERT_EQ(Run("wait 17\nup 210 205\nwait 17\n"), 0);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].phase, engine::Phase::Began);
    EXPECT_EQ(log[1].phase, engine::Phase::Moved);
    EXPECT_EQ(log[2].phase, engine::Phase::Ended);
}

// The match's hooks are the board adapter's, which finds no match on a bare engine: each
// command is a bad line that says so, and touches nothing.
TEST_F(DriverTest, MatchCommandsWithoutAMatchAreRefused)
{
    std::vector<engine::TouchEvent> log;
    // Sits on the screen under the name "line", so a command that fell back to touching something
    // would show in the log.
    Button("line", 400, 600, log);
    for (const char* line : {"tap-line 7", "position PPPC.... ....", "turn computer"})
    {
        // The error text gathers over runs, so it is emptied here; otherwise the message of an
        // earlier command could satisfy the check for this one.
        mErr.str("");
        EXPECT_EQ(Run(std::string(line) + "\n"), 2) << line;
        EXPECT_NE(mErr.str().find("no match on screen"), std::string::npos) << mErr.str();
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(DriverTest, TapLineUsesTheBoardsLineCentre)
{
    std::vector<engine::TouchEvent> log;
    Button("line", 400, 600, log);
    app::DriverHooks::Get().lineCenter = [](int id) -> engine::Result<std::pair<double, double>>
    {
        if (id == 7)
            return std::pair{400.0, 610.0};
        return engine::Error{"no line " + std::to_string(id) + " on screen"};
    };
    ASSERT_EQ(Run("tap-line 7\n"), 0) << mErr.str();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_DOUBLE_EQ(log[0].y, 610);
    // The hook answers with an error for this id, which the driver treats as a bad line.
    EXPECT_EQ(Run("tap-line 8\n"), 2);
}

TEST_F(DriverTest, PositionAndTurnPassTheHooksAnswerOn)
{
    std::vector<std::string> calls;
    auto& hooks = app::DriverHooks::Get();
    hooks.position = [&](const std::string& lines, const std::string& boxes) -> engine::Status
    {
        // The call is recorded before the answer is chosen, so a refused position appears in the
        // list as well. The bar between the two texts shows that they arrive as separate
        // arguments.
        calls.push_back(lines + "|" + boxes);
        if (boxes == "P")
            return engine::Error{"box 1 has no four sides"};
        return {};
    };
    hooks.turnComputer = [&]() -> engine::Status
    {
        calls.push_back("turn");
        return {};
    };
    ASSERT_EQ(Run("position PPPC.... ....\nturn computer\n"), 0) << mErr.str();
    // An error returned by the hook ends the run with status 2, and its own text is passed on in
    // the message.
    EXPECT_EQ(Run("position .... P\n"), 2);
    EXPECT_NE(mErr.str().find("box 1 has no four sides"), std::string::npos);
    EXPECT_EQ(calls, (std::vector<std::string>{"PPPC....|....", "turn", "....|P"}));
}

TEST_F(DriverTest, MembersKeepTheContractsKeyOrderAndSurviveBadText)
{
    auto& members = app::DriverHooks::Get().members;
    members["popups"] = []
    {
        // A nlohmann::json object sorts its keys, which would put "highscore" first, so the order
        // expected below has to come from the driver when it writes the line.
        return nlohmann::json::array(
            {{{"kind", "won"}, {"text", "YOUR TIME: 1s"}, {"highscore", true}}, {{"kind", "paused"}}});
    };
    members["music"] = [] {
        // The byte 0xFF can't occur in UTF-8, and nlohmann's dump throws on such text by default;
        // one bad string must not cost the whole dump.
        return nlohmann::json({{"playing", std::string("Menu\xff")}, {"remembered", nullptr}});
    };
    ASSERT_EQ(Run("dump\n"), 0) << mErr.str();
    members.erase("popups");
    members.erase("music");
    // The raw line is searched because parsing it would sort the keys again and hide their order.
    const std::string line = mOut.str();
    EXPECT_NE(
        line.find(R"("popups":[{"kind":"won","text":"YOUR TIME: 1s","highscore":true},{"kind":"paused"}])"),
        std::string::npos)
        << line;
    // The bad byte becomes U+FFFD, written as UTF-8.
    EXPECT_NE(line.find("\"music\":{\"playing\":\"Menu\xEF\xBF\xBD\",\"remembered\":null}"),
              std::string::npos)
        << line;
}

TEST_F(DriverTest, AlertPressesTheButtonOfTheTopAlert)
{
    // No button has this number, so a value of -1 means that the callback hasn't run.
    int pressed = -1;
    mEngine->GetAlerts().Show("Rate Us", "Enjoying it?", {"Yes", "Later", "No"}, [&](int n) { pressed = n; });
    ASSERT_EQ(Run("dump\n"), 0);
    const auto alert = LastDump()["alert"];
    EXPECT_EQ(alert,
              nlohmann::json(
                  {{"title", "Rate Us"}, {"message", "Enjoying it?"}, {"buttons", {"Yes", "Later", "No"}}}));
    // The alert has three buttons, so 4 is refused and the alert stays open for the next command.
    EXPECT_EQ(Run("alert 4\n"), 2);
    ASSERT_EQ(Run("alert 2\ndump\n"), 0) << mErr.str();
    // The number in the script reaches the callback unchanged, and the press also closes the
    // alert, as the null in the second dump shows.
    EXPECT_EQ(pressed, 2);
    EXPECT_TRUE(LastDump()["alert"].is_null());
}

TEST_F(DriverTest, SuspendAndResumeAreApplicationEventsFollowedByAFrame)
{
    std::vector<engine::AppEvent> events;
    mEngine->GetAppEvents().Subscribe([&](engine::AppEvent e) { events.push_back(e); });
    ASSERT_EQ(Run("suspend\nresume\n"), 0);
    EXPECT_EQ(events, (std::vector<engine::AppEvent>{engine::AppEvent::Suspend, engine::AppEvent::Resume}));
    // Each of the two commands runs one frame of its own, without a start or a wait.
    EXPECT_EQ(mEngine->FrameCount(), 2);
}

// A key is a press, one frame, a release, one frame, under SDL's name whatever the case it
// was given in; hover moves the pointer and takes a frame.
TEST_F(DriverTest, KeyPressesAndReleasesAFrameApartAndHoverMovesThePointer)
{
    std::vector<std::pair<std::string, int64_t>> keys;
    mEngine->GetKeys().Subscribe(
        [&](const engine::KeyEvent& e)
        {
            const std::string what = (e.phase == engine::KeyPhase::Pressed ? "+" : "-") +
                                     std::string(e.shift ? "Shift+" : "") + e.name;
            // The frame count is stored with each event, so the list shows both the order of the
            // phases and the frame in which each one was dispatched.
            keys.emplace_back(what, mEngine->FrameCount());
            return true;
        });
    ASSERT_EQ(Run("key escape\nkey Shift+Tab\nhover 120 340.5\n"), 0) << mErr.str();
    // "escape" is reported as "Escape", and Shift arrives as a flag on the Tab event, not as a key
    // of its own. The two keys fill frames 1 to 4, and the hover takes the fifth.
    EXPECT_EQ(keys, (std::vector<std::pair<std::string, int64_t>>{
                        {"+Escape", 1}, {"-Escape", 2}, {"+Shift+Tab", 3}, {"-Shift+Tab", 4}}));
    EXPECT_EQ(mEngine->FrameCount(), 5);
    ASSERT_TRUE(mEngine->PointerPosition().has_value());
    EXPECT_DOUBLE_EQ(mEngine->PointerPosition()->y, 340.5);
    ASSERT_EQ(Run("hover none\n"), 0);
    EXPECT_FALSE(mEngine->PointerPosition().has_value());
}

TEST_F(DriverTest, EachDumpCarriesTheLogSinceThePreviousOne)
{
    // Added before any dump, so it belongs to the first one; that dump empties the log, and the
    // second shows an empty array and not null.
    mEngine->GetJournal().Add(nlohmann::json::array({"sfx", "Button"}));
    ASSERT_EQ(Run("dump\ndump\n"), 0);
    const auto dumps = DumpsOf(mOut.str());
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["log"], nlohmann::json::array({nlohmann::json::array({"sfx", "Button"})}));
    EXPECT_EQ(dumps[1]["log"], nlohmann::json::array());
    ExpectDumpsKeepTheirShape(mOut.str());
}

TEST_F(DriverTest, ScreenshotWritesAPng)
{
    mEngine->Root().New<engine::Rect>(100, 100)->SetPosition(400, 700);
    // The space in the name checks that the rest of the line is taken as one file name.
    const fs::path file = mDocs / "shot one.png";
    ASSERT_EQ(Run("screenshot " + file.string() + "\n"), 0) << mErr.str();
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // A PNG file starts with the byte 0x89 followed by these three letters, so the comparison
    // skips the first byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}
TEST_F(DriverTest, EveryFrameLandsOnTheEnginesGridAndTimersKeepTheirFrame)
{
    // Summing or multiplying a rounded frame length misses k * 1000 / 60 by an ulp for some k,
    // and a 200 ms timer set then fired a frame late.
    std::vector<int64_t> late;
    auto* box = mEngine->Root().New<engine::Rect>(10, 10);
    for (int64_t k = 1; k <= 3000; ++k)
    {
        mDriver->OneFrame();
        // A tween lasts 12 frames and a new one starts every 20, so two of them never move the box
        // at once.
        if (k % 20 == 0)
        {
            // A tween of the same length ends on the same frame.
            engine::TweenTo to;
            to.x = static_cast<double>(k);
            to.timeMs = 200;
            // At 60 frames a second, 200 ms is exactly 12 frames: what is set after frame 20 must
            // end on frame 32. The due frame is captured by value, since k moves on.
            to.onComplete = [this, due = k + 12, &late]
            {
                if (mEngine->FrameCount() != due)
                    late.push_back(due);
            };
            mEngine->GetTweens().To(box, to);
        }
        // Compared for exact equality on purpose; a tolerance would let through the tiny
        // differences that make a timer miss its frame.
        ASSERT_EQ(mEngine->GetClock().NowMs(), static_cast<double>(k) * 1000.0 / 60.0) << k;
        const int64_t due = k + 12;
        mEngine->GetTimers().After(200,
                                   [this, due, &late]
                                   {
                                       if (mEngine->FrameCount() != due)
                                           late.push_back(due);
                                   });
    }
    EXPECT_TRUE(late.empty()) << late.size() << " timers or tweens off their frame, the first due at frame "
                              << (late.empty() ? 0 : late[0]);
}

TEST_F(DriverTest, AHugeLineIsABadLineQuotedInPart)
{
    // About a million characters, far more than the 400 that the whole error message may take.
    const std::string huge(1 << 20, 'x');
    EXPECT_EQ(Run("start\n" + huge + "\ndump\n"), 2);
    EXPECT_NE(mErr.str().find("line 2: the line is longer than"), std::string::npos);
    EXPECT_LT(mErr.str().size(), 400u);
    EXPECT_TRUE(mOut.str().empty());

    // Under the line limit, a long word is still quoted only in part.
    mErr.str("");
    // The word is short enough to be read as a command, so this message comes from the lookup of
    // the name and not from the check of the line's length.
    EXPECT_EQ(Run(std::string(50000, 'y') + "\n"), 2);
    EXPECT_NE(mErr.str().find("unknown command \"yyy"), std::string::npos);
    EXPECT_LT(mErr.str().size(), 400u);
}

TEST_F(DriverTest, AStopRequestEndsALongWaitBetweenFrames)
{
    // Zero means that no stop has been asked for yet, and the predicate tests for it first, as any
    // frame count would reach zero.
    int64_t stopAt = 0;
    mDriver->SetStop([&] { return stopAt > 0 && mEngine->FrameCount() >= stopAt; });
    // The timer is set at time 0 and fires on frame 60, at 1000 ms. It asks for a stop one frame
    // later, so the wait ends at frame 61 instead of running for its full 1e12 ms, and the run
    // still returns 0.
    mEngine->GetTimers().After(1000, [&] { stopAt = mEngine->FrameCount() + 1; });
    EXPECT_EQ(Run("start\nwait 1e12\ndump\n"), 0);
    EXPECT_EQ(mEngine->FrameCount(), 61);
    EXPECT_TRUE(mOut.str().empty()) << "nothing after the stop runs";
}
} // namespace
