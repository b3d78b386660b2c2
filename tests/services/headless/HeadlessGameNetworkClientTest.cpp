/*
 * Exercises a game network client that takes its answers from a script. Calls are logged with the
 * engine under "gamenet" at once, while answers wait for the next frame and are given only if the
 * client still exists then. The script is shared through a single global instance, so the fixture
 * resets it before and after each test to keep one test's player out of the next.
 */
#include "services/headless/HeadlessGameNetworkClient.h"

#include "services/HeadlessScript.h"
#include "services/ServicesTestEngine.h"

#include <gtest/gtest.h>

namespace
{
using nlohmann::json;
using services::GameNetwork;
using services::HeadlessScript;
using services::NetworkPlayer;

class HeadlessGameNetworkClientTest : public ::testing::Test
{
  protected:
    void SetUp() override { HeadlessScript::Get().Reset(); }
    void TearDown() override { HeadlessScript::Get().Reset(); }
    // Declared before the client, so the engine exists when the client is built and is destroyed
    // after it.
    servicestest::TestEngine eng;
    services::HeadlessGameNetworkClient client;
};

TEST_F(HeadlessGameNetworkClientTest, EveryCallIsRecordedInTheDriversForm)
{
    client.Init(GameNetwork::GooglePlayGames, {});
    client.Init(GameNetwork::GameCenter, {});
    client.Login({});
    client.LoadLocalPlayer({});
    client.SubmitScore("CgkI000000000000L1", 37520);
    client.SubmitScore("example.quillomat.easy", 3752.5);
    client.ReportAchievement("CgkI000000000000A1", 100, true);
    client.ShowLeaderboards(services::LeaderboardScope::AllTime);
    client.ShowAchievements();
    const std::vector<json> expected = {
        {"gamenet", "init", "google"},
        {"gamenet", "init", "apple"},
        {"gamenet", "login"},
        {"gamenet", "load"},
        {"gamenet", "submit", "CgkI000000000000L1", 37520},
        {"gamenet", "submit", "example.quillomat.easy", 3752.5},
        {"gamenet", "achievement", "CgkI000000000000A1"},
        {"gamenet", "show", "leaderboards"},
        {"gamenet", "show", "achievements"},
    };
    // No frame has been turned, so the log must have been written inside the calls themselves.
    const auto log = eng.Drain("gamenet");
    EXPECT_EQ(log, expected);
    // The comparison above cannot tell 37520 from 37520.0, because the JSON library compares
    // numbers by value; only the written text shows the difference.
    EXPECT_EQ(log[4].dump(), R"(["gamenet","submit","CgkI000000000000L1",37520])")
        << "whole values without a fraction";
}

TEST_F(HeadlessGameNetworkClientTest, AnswersComeOnTheNextFrameNotInsideTheCall)
{
    std::vector<std::string> answers;
    client.Init(GameNetwork::GooglePlayGames,
                [&](bool ok) { answers.push_back(ok ? "init ok" : "init failed"); });
    client.Login([&](bool ok) { answers.push_back(ok ? "login ok" : "login failed"); });
    EXPECT_TRUE(answers.empty());
    eng.Frame();
    EXPECT_EQ(answers, (std::vector<std::string>{"init ok", "login ok"}));

    // An answer asked for from inside an answer comes one frame later still.
    int frameOfLoad = -1, frame = 0;
    // The answer to Init comes in frame 1 and asks for the player, whose answer comes in frame 2.
    // The callback reads the loop's counter at the moment it runs.
    client.Init(GameNetwork::GameCenter,
                [&](bool) { client.LoadLocalPlayer([&](auto) { frameOfLoad = frame; }); });
    for (frame = 1; frame <= 3; ++frame)
        eng.Frame();
    EXPECT_EQ(frameOfLoad, 2);
}

TEST_F(HeadlessGameNetworkClientTest, AClientGoneBeforeItsAnswerNeverAnswers)
{
    int answers = 0;
    {
        // Leaves the block with two answers still waiting; the frame after it would deliver them
        // if they were not dropped.
        services::HeadlessGameNetworkClient gone;
        gone.Init(GameNetwork::GameCenter, [&](bool) { ++answers; });
        gone.LoadLocalPlayer([&](auto) { ++answers; });
    }
    eng.Frame();
    EXPECT_EQ(answers, 0);
}

TEST_F(HeadlessGameNetworkClientTest, PlayerLoadAnswersWithTheScriptsPlayerAtAnswerTime)
{
    std::vector<std::optional<NetworkPlayer>> loaded;
    auto load = [&] { client.LoadLocalPlayer([&](std::optional<NetworkPlayer> p) { loaded.push_back(p); }); };
    // This load is answered before a player is set. The second one is asked for before the script
    // changes but answered after it, so it must see "ann".
    load();
    eng.Frame();
    load();
    ASSERT_TRUE(HeadlessScript::Get().Set("gamenet", "player ann"));
    eng.Frame();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_FALSE(loaded[0]) << "default: no player";
    ASSERT_TRUE(loaded[1]);
    EXPECT_EQ(loaded[1]->alias, "ann");
}

TEST_F(HeadlessGameNetworkClientTest, AnswerPendingWhenTheClientGoesIsDropped)
{
    bool answered = false;
    {
        services::HeadlessGameNetworkClient shortLived;
        // Covers Login, the one answer that the earlier test of a departed client leaves out.
        shortLived.Login([&](bool) { answered = true; });
    }
    eng.Frame();
    EXPECT_FALSE(answered);
}
} // namespace
