/*
 * Plays one short scripted game headless, keeps the dumps it prints, and tests the dump schema
 * against them: both must pass as they are, and a copy changed by a single JSON patch must be
 * reported. The script runs once for the suite, and the tests share the parsed dumps through a
 * static vector read by position, main screen first and paused match second. Patching yields a new
 * document, so one test's changes do not reach another. The last checks feed raw text instead, for
 * output that is broken or empty.
 */
#include "app/Application.h"

#include "ScriptedRunConfig.h"
#include "support/DumpSchema.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace
{
// Two dumps of a real run, the main screen with its settings bar open and a paused match, made
// to stray one member at a time: the schema (with its board rules) must catch each.
class DumpSchemaTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        testsupport::TempDir docs("quillo-schema");
        // The order of the two dump commands fixes the indexes that Menu() and Match() use;
        // another dump put before either would shift them.
        std::istringstream in(
            "start\nwait 500\ntap-button settings\nwait 600\ndump\n"
            "tap-button easy\nwait 1200\ntap-line 1\nwait 1500\ntap-button pause\nwait 600\ndump\n");
        std::ostringstream out, err;
        ASSERT_EQ(app::RunHeadless(ScriptedRunConfig(docs.Path()), in, out, err), 0) << err.str();
        std::istringstream lines(out.str());
        // The program prints one dump a line. A line that is not JSON makes parse throw, so the
        // suite's setup fails there and not later in a test.
        for (std::string line; std::getline(lines, line);)
            sDumps.push_back(nlohmann::json::parse(line));
    }
    // at() throws when the run gave too few dumps, where operator[] would read past the end.
    static const nlohmann::json& Menu() { return sDumps.at(0); }
    static const nlohmann::json& Match() { return sDumps.at(1); }
    static std::vector<nlohmann::json> sDumps;
};

std::vector<nlohmann::json> DumpSchemaTest::sDumps;

TEST_F(DumpSchemaTest, RealDumpsOfBothScenesPass)
{
    // These checks pin the state the script was meant to reach. Without the open bar, the one
    // popup or a drawn line, the schema could pass while those parts of a dump went untested.
    ASSERT_EQ(sDumps.size(), 2u);
    ASSERT_EQ(Menu()["menu"]["bar"], "open");
    ASSERT_EQ(Match()["game"]["state"], "paused");
    ASSERT_EQ(Match()["popups"].size(), 1u);
    ASSERT_NE(Match()["game"]["lines"].get<std::string>().find('P'), std::string::npos);
    for (const auto& dump : sDumps)
        EXPECT_TRUE(testsupport::DumpSchema::Get().Problems(dump).empty())
            << testsupport::Listed(testsupport::DumpSchema::Get().Problems(dump));
}

TEST_F(DumpSchemaTest, AStrayedDumpFails)
{
    struct Stray
    {
        bool match; // the paused match's dump, else the main screen's
        const char* patch;
    };
    // Each entry is one JSON Patch operation. "replace" and "remove" throw when their target is
    // missing, so the dumps must hold these members. "add" on a member that exists overwrites it:
    // as /menu/stats and /popups/0/page can also be removed below, the adds on them test a bad
    // value, while the add of /extra tests an unknown member.
    const Stray strays[] = {
        {false, R"({"op": "remove", "path": "/log"})"},
        {false, R"({"op": "add", "path": "/extra", "value": 1})"},
        {false, R"({"op": "replace", "path": "/t", "value": "12"})"},
        {false, R"({"op": "replace", "path": "/content", "value": [800]})"},
        {false, R"({"op": "replace", "path": "/hd", "value": 1})"},
        {false, R"({"op": "replace", "path": "/device", "value": {"isApple": true, "isAndroid": true}})"},
        {false, R"({"op": "replace", "path": "/scene", "value": "shop"})"},
        {false, R"({"op": "replace", "path": "/menu/bar", "value": "half"})"},
        {false, R"({"op": "replace", "path": "/menu/best", "value": ["N/A", "N/A"]})"},
        {false, R"({"op": "replace", "path": "/menu/music", "value": true})"},
        {false,
         R"({"op": "add", "path": "/menu/stats", "value": {"wins": [1, 2, 3], "best": [0, 0, 1, 1]}})"},
        {false, R"({"op": "add", "path": "/menu/stats", "value": {"wins": [1, 2, 3, 4]}})"},
        {false, R"({"op": "remove", "path": "/menu/stats"})"},
        {false, R"({"op": "replace", "path": "/buttons/easy", "value": [1, 2, 3]})"},
        {false, R"({"op": "replace", "path": "/music", "value": {"playing": "Jingle", "remembered": null}})"},
        {false, R"({"op": "replace", "path": "/save", "value": "text"})"},
        {false,
         R"({"op": "replace", "path": "/alert", "value": {"title": "A", "message": "B", "buttons": []}})"},
        {false, R"({"op": "replace", "path": "/notifications", "value": [{"in_s": 1, "text": "x"}]})"},
        {false, R"({"op": "replace", "path": "/log", "value": [["sfx"]]})"},
        {false, R"({"op": "replace", "path": "/log", "value": [["bogus", "x"]]})"},
        {false, R"({"op": "replace", "path": "/log", "value": [["analytics", "level:win", 11]]})"},
        {false, R"({"op": "replace", "path": "/log", "value": [["music", "start", "Jingle"]]})"},
        {true, R"({"op": "replace", "path": "/game/difficulty", "value": 5})"},
        {true, R"({"op": "replace", "path": "/game/state", "value": "over"})"},
        {true, R"({"op": "replace", "path": "/game/timer", "value": "1:59"})"},
        {true, R"({"op": "replace", "path": "/game/cards", "value": ["  ", " 12"]})"},
        {true, R"({"op": "replace", "path": "/game/turn", "value": "nobody"})"},
        {true, R"({"op": "replace", "path": "/game/hover", "value": "12"})"},
        {true, R"({"op": "remove", "path": "/game/indicator/bar_x"})"},
        {true, R"({"op": "replace", "path": "/game/turn_stack", "value": [1]})"},
        {true, R"({"op": "replace", "path": "/popups/0/kind", "value": "shop"})"},
        {true, R"({"op": "replace", "path": "/popups/0/highscore", "value": null})"},
        {true, R"({"op": "add", "path": "/popups/0/page", "value": 0})"},
        {true, R"({"op": "remove", "path": "/popups/0/page"})"},
        // The rules between members: a board's counts follow from its size.
        {true, R"({"op": "replace", "path": "/game/size", "value": [9, 9]})"},
        {true, R"({"op": "replace", "path": "/game/boxes", "value": "P"})"},
        {true, R"({"op": "replace", "path": "/game/moves_left", "value": 0})"},
    };
    for (const Stray& stray : strays)
    {
        SCOPED_TRACE(stray.patch);
        const auto patch = nlohmann::json::parse(stray.patch);
        // patch() expects an array of operations, so the single one is wrapped; it returns a
        // changed copy and leaves the shared dump as it was.
        const nlohmann::json strayed = (stray.match ? Match() : Menu()).patch(nlohmann::json::array({patch}));
        // The report names the member that strayed.
        const auto path = patch["path"].get<std::string>();
        // Only the last part of the path is looked for: "/popups/0/kind" gives "kind", and "/log"
        // gives "log".
        const std::string report = testsupport::Listed(testsupport::DumpSchema::Get().Problems(strayed));
        EXPECT_NE(report.find(path.substr(path.rfind('/') + 1)), std::string::npos) << report;
    }
    // A line of a run's output that is no JSON counts as a problem, and so does a run with no dump.
    EXPECT_FALSE(testsupport::DumpSchema::Get().ProblemsOfRun("{\"t\": 1,\n").empty());
    // Empty output has no bad line to report, so this passes only if the lack of a dump is itself
    // a problem.
    EXPECT_FALSE(testsupport::DumpSchema::Get().ProblemsOfRun("").empty());
}
} // namespace
