#include "app/Config.h"
#include "app/Driver.h"
#include "app/Startup.h"

#include "services/HeadlessScript.h"
#include "services/Services.h"

#include "ScriptedRunConfig.h"
#include "engine/system/Engine.h"
#include "support/DumpSchema.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Whole matches played through the headless driver, one command at a time, by a player that
// reads each dump and answers: the game started as a player starts it, touched only through
// driver commands, from the mode button to the end-of-match popup and back to the main
// screen. Every command is kept; the transcript of each match is written beside the build's
// assets (e2e/<mode>-match.txt, with the screenshots), so a run can be replayed with
// `quillomat --headless --script FILE --seed 1 --date "2024-05-06 10:00:00"`.
namespace
{
fs::path OutputDir()
{
    return fs::path(QUILLO_ASSET_DIR) / ".." / "e2e";
}

// The board's line numbering (one counter, column by column; each corner's vertical line
// down, then its horizontal line right) and the four sides of each box.
struct Geometry
{
    int across = 0, down = 0;
    std::vector<std::vector<int>> vertical, horizontal; // [x][y] from 1, 0 when none

    Geometry(int a, int d) : across(a), down(d)
    {
        vertical.assign(static_cast<size_t>(a + 2), std::vector<int>(static_cast<size_t>(d + 2), 0));
        horizontal = vertical;
        int id = 0;
        for (int x = 1; x <= a + 1; ++x)
            for (int y = 1; y <= d + 1; ++y)
            {
                if (y <= d)
                    vertical[x][y] = ++id;
                if (x <= a)
                    horizontal[x][y] = ++id;
            }
    }
    std::vector<int> Sides(int x, int y) const
    {
        return {horizontal[x][y], horizontal[x][y + 1], vertical[x][y], vertical[x + 1][y]};
    }
    // The boxes that a line borders.
    std::vector<std::pair<int, int>> BoxesOf(int id) const
    {
        std::vector<std::pair<int, int>> boxes;
        for (int x = 1; x <= across; ++x)
            for (int y = 1; y <= down; ++y)
                for (int side : Sides(x, y))
                    if (side == id)
                        boxes.emplace_back(x, y);
        return boxes;
    }
};

// A fair human: takes a box when one is there for the taking, else draws a line that hands
// nothing over, else the first line left.
int ChooseLine(const Geometry& g, const std::string& lines)
{
    const auto drawnSides = [&](int x, int y)
    {
        int n = 0;
        for (int side : g.Sides(x, y))
            n += lines[static_cast<size_t>(side - 1)] != '.';
        return n;
    };
    int safe = 0, any = 0;
    for (int id = 1; id <= static_cast<int>(lines.size()); ++id)
    {
        if (lines[static_cast<size_t>(id - 1)] != '.')
            continue;
        if (!any)
            any = id;
        bool gives = false;
        for (const auto& [x, y] : g.BoxesOf(id))
        {
            const int sides = drawnSides(x, y);
            if (sides == 3)
                return id;
            gives = gives || sides == 2;
        }
        if (!gives && !safe)
            safe = id;
    }
    return safe ? safe : any;
}

class MatchPlayTest : public ::testing::TestWithParam<const char*>
{
  protected:
    void SetUp() override
    {
        fs::create_directories(OutputDir());

        const app::Config config = ScriptedRunConfig(mDocs);
        auto cfg = app::MakeEngineConfig(config, 0, 1);
        cfg.headless = true;
        mEngine = engine::Engine::Create(cfg).Value();
        engine::SetCurrent(mEngine.get());
        const auto status = app::PreparePlatform(config.settings);
        ASSERT_TRUE(status) << status.Message();
        services::HeadlessScript::Get().Reset();
        mServices = services::MakeHeadlessServices();
        services::SetCurrent(mServices.get());
        mDriver = std::make_unique<app::Driver>(
            *mEngine, [] { app::StartApplication(); }, mOut, mErr);
    }

    void TearDown() override
    {
        mDriver.reset();
        app::ShutdownModules();
        services::SetCurrent(nullptr);
        mServices.reset();
        mEngine.reset();
        engine::SetCurrent(nullptr);
        std::ofstream(OutputDir() / (std::string(GetParam()) + "-match.txt")) << mTranscript;
    }

    void Run(const std::string& line)
    {
        mTranscript += line + "\n";
        const app::Driver::LineResult ran = mDriver->RunLine(line);
        ASSERT_TRUE(ran) << line << ": " << ran.Message();
        ASSERT_EQ(*ran, app::Driver::Outcome::Next) << line;
    }
    nlohmann::json Dump()
    {
        const size_t from = mOut.str().size();
        Run("dump");
        const std::string text = mOut.str().substr(from);
        auto dump = nlohmann::json::parse(text);
        mDumps += text;
        for (const auto& entry : dump["log"])
            mLog.push_back(entry);
        return dump;
    }
    void Screenshot(const std::string& what)
    {
        Run("screenshot " + (OutputDir() / (std::string(GetParam()) + "-" + what + ".png")).string());
    }
    bool Logged(const nlohmann::json& entry) const
    {
        for (const auto& e : mLog)
            if (e == entry)
                return true;
        return false;
    }
    static std::string Kind(const nlohmann::json& dump)
    {
        return dump["popups"].empty() ? "" : dump["popups"].back()["kind"].get<std::string>();
    }

    // Every dump of the run against the dump's schema.
    void ExpectDumpsKeepTheirShape()
    {
        const auto problems = testsupport::DumpSchema::Get().ProblemsOfRun(mDumps);
        EXPECT_TRUE(problems.empty()) << testsupport::Listed(problems);
    }

    testsupport::TempDir mTemp{"quillo-match"};
    fs::path mDocs = mTemp.Path();
    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<services::Services> mServices;
    std::ostringstream mOut, mErr;
    std::unique_ptr<app::Driver> mDriver;
    std::string mTranscript, mDumps;
    std::vector<nlohmann::json> mLog;
};

TEST_P(MatchPlayTest, AWholeMatchFromTheModeButtonToThePopupAndBack)
{
    const std::string mode = GetParam();
    const std::string label = mode == "easy" ? "Easy" : mode == "hard" ? "Hard" : "Extreme";
    Run("start");
    Run("wait 500");
    Run("tap-button " + mode);
    if (mode == "extreme")
    {
        Run("wait 900");
        ASSERT_EQ(Kind(Dump()), "extreme_tutorial");
        Run("tap-button letsplay");
    }
    Run("wait 1000");
    nlohmann::json dump = Dump();
    ASSERT_EQ(dump["scene"], "game");
    EXPECT_EQ(dump["game"]["state"], "running");
    EXPECT_EQ(dump["game"]["cards"], nlohmann::json({"   ", "   "}));
    EXPECT_EQ(dump["music"]["playing"],
              mode == "extreme" ? nlohmann::json(nullptr) : nlohmann::json("GameMusic"));
    Screenshot("opening");

    const Geometry geometry(dump["game"]["size"][0], dump["game"]["size"][1]);
    int playerLines = 0;
    for (int step = 0; step < 5000 && Kind(dump).empty(); ++step)
    {
        const auto& game = dump["game"];
        if (game["turn"] == "player" && game["interactive"] == true && game["moves_left"] > 0)
        {
            Run("tap-line " + std::to_string(ChooseLine(geometry, game["lines"])));
            if (++playerLines == 12)
                Screenshot("mid");
        }
        else
            Run("wait 100");
        dump = Dump();
    }
    Run("wait 900"); // the popup's opening animation
    dump = Dump();
    // A fast win earns an achievement, announced (while not connected) above the popup.
    if (!dump["alert"].is_null())
    {
        EXPECT_EQ(dump["alert"]["buttons"], nlohmann::json({"Connect", "Not Now"}));
        Screenshot("achievement");
        Run("alert 2");
        Run("wait 100");
        dump = Dump();
    }
    Screenshot("end");

    const std::string result = Kind(dump);
    ASSERT_TRUE(result == "won" || result == "lost") << result << " after " << dump["game"];
    const auto& game = dump["game"];
    EXPECT_EQ(game["moves_left"], 0);
    EXPECT_EQ(game["state"], "paused");
    const int player = game["scores"][0], computer = game["scores"][1];
    EXPECT_EQ(player + computer, geometry.across * geometry.down);
    EXPECT_EQ(result == "won", player > computer);
    char cards[2][8];
    std::snprintf(cards[0], sizeof cards[0], "%3d", player);
    std::snprintf(cards[1], sizeof cards[1], "%3d", computer);
    EXPECT_EQ(game["cards"], nlohmann::json({player ? cards[0] : "   ", computer ? cards[1] : "   "}));
    EXPECT_TRUE(Logged({"analytics", result == "won" ? "level:win" : "level:lost", player, label}));
    std::string tag = (result == "won" ? "won:" : "lost:") + mode;
    EXPECT_TRUE(Logged({"tag", tag, 1}));
    const auto& stats = dump["save"]["Stats"][label];
    EXPECT_EQ(stats["Wins"], result == "won" ? 1 : 0);
    EXPECT_EQ(stats["Lost"], result == "won" ? 0 : 1);

    // The match clock holds behind the popup.
    const std::string timer = game["timer"];
    Run("wait 5000");
    EXPECT_EQ(Dump()["game"]["timer"], timer);

    Run("tap-button playagain");
    Run("wait 1500");
    dump = Dump();
    EXPECT_EQ(dump["scene"], "menu");
    EXPECT_TRUE(dump["game"].is_null());
    EXPECT_TRUE(dump["popups"].empty());
    EXPECT_TRUE(dump["buttons"].contains(mode));
    ExpectDumpsKeepTheirShape();
}

INSTANTIATE_TEST_SUITE_P(Modes, MatchPlayTest, ::testing::Values("easy", "hard", "extreme"),
                         [](const auto& info) { return std::string(info.param); });
} // namespace
