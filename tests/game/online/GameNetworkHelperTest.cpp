/*
 * Checks how GameNetworkHelper connects to the game network, posts scores, reports achievements
 * and opens the network's views, by comparing the journal entries that the headless service client
 * leaves behind. A test starts a run, scripts which player the service will answer with, makes a
 * request, and lets a few frames pass so that the answers can arrive. ServiceLog empties the
 * journal as it reads, so a comparison covers just what happened since the previous read. The save
 * file is the second witness: its content, or its absence, shows what the helper stored.
 */
#include "game/online/GameNetworkHelper.h"

#include "game/core/Constants.h"
#include "game/online/ServiceModulesTest.h"

namespace
{
using game::GameNetworkHelper;
using nlohmann::json;

class GameNetworkHelperTest : public servicemodules::ServiceModulesTest
{
  protected:
    GameNetworkHelper& Net() { return GameNetworkHelper::Get(); }
    // What start-up does for this module, then the application-start event.
    void Launch()
    {
        Net().Initialize();
        Eng().GetAppEvents().Emit(engine::AppEvent::Start);
        // The service answers over the following frames, so a check made straight after the event
        // would come too early.
        Frames(5);
    }
    void ConnectAs(const std::string& alias)
    {
        SetPlayer(alias);
        Net().Connect();
        Frames(5);
        // Reading the journal here discards the entries of the connection itself, so the caller's
        // next ServiceLog holds just what it triggered.
        ServiceLog();
    }
};

TEST_F(GameNetworkHelperTest, AFirstStartConnectsNothing)
{
    StartRun();
    Launch();
    // Without a save there is no GameCenterConnected flag, and the start event alone must not
    // cause a connection.
    EXPECT_TRUE(ServiceLog().empty());
    EXPECT_FALSE(Net().IsConnected());
}

TEST_F(GameNetworkHelperTest, LaterStartsReconnectAndReportTheWholeRecord)
{
    WriteSave(R"({"GameCenterConnected": true,
                  "Achievements": {"SocialKing": true, "BeatComputerIn30Secs": true, "NotAnAchievement": true}})");
    StartRun();
    SetPlayer("ann");
    Launch();
    // The save lists SocialKing first, but the report starts with BeatComputerIn30Secs, so the
    // file's order does not decide. NotAnAchievement is skipped without stopping the others.
    EXPECT_EQ(ServiceLog(), (std::vector<json>{{"gamenet", "init", "google"},
                                               {"gamenet", "login"},
                                               {"gamenet", "load"},
                                               {"gamenet", "achievement", Id("BeatComputerIn30Secs", true)},
                                               {"gamenet", "achievement", Id("SocialKing", true)}}));
    EXPECT_EQ(Net().PlayerName, "ann");
    EXPECT_EQ(SaveOnDisk()["PlayerName"], "ann");

    // On Game Center there is no login step, and the Apple identifiers are used.
    StartRun(APPLE_MODEL);
    // The save and the scripted player both carry over from the first run: the documents folder
    // outlives a run, and the script is reset in TearDown.
    Launch();
    EXPECT_EQ(ServiceLog(), (std::vector<json>{{"gamenet", "init", "apple"},
                                               {"gamenet", "load"},
                                               {"gamenet", "achievement", Id("BeatComputerIn30Secs", false)},
                                               {"gamenet", "achievement", Id("SocialKing", false)}}));
}

TEST_F(GameNetworkHelperTest, ALoadWithoutPlayerLeavesTheFlagAsItWas)
{
    StartRun();
    SetPlayer("none");
    bool followed = false;
    Net().Connect([&] { followed = true; });
    Frames(5);
    // The follow-up runs even though no player came back; success has to be read from IsConnected.
    EXPECT_TRUE(followed);
    EXPECT_FALSE(Net().IsConnected());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(GameNetworkHelperTest, ScoresGoToTheModesLeaderboardsInOrder)
{
    struct Case
    {
        const char* model;
        game::Difficulty difficulty;
        std::vector<const char*> boards;
    };
    // The board names do not mirror the difficulties: NORMAL goes to the EASY board, while EASY
    // and the out-of-range value 7 end up on HARD. Google gets the difficulty's board and then the
    // general one, Apple just the first.
    const Case cases[] = {
        {ANDROID_MODEL, game::DIFFICULTY_NORMAL, {game::GOOGLE_LEADERBOARD_EASY, game::GOOGLE_LEADERBOARD}},
        {ANDROID_MODEL, game::DIFFICULTY_HARD, {game::GOOGLE_LEADERBOARD_HARD, game::GOOGLE_LEADERBOARD}},
        {ANDROID_MODEL,
         game::DIFFICULTY_EXTREME,
         {game::GOOGLE_LEADERBOARD_EXTREME, game::GOOGLE_LEADERBOARD}},
        {ANDROID_MODEL, game::DIFFICULTY_EASY, {game::GOOGLE_LEADERBOARD_HARD, game::GOOGLE_LEADERBOARD}},
        {APPLE_MODEL, game::DIFFICULTY_NORMAL, {game::APPLE_LEADERBOARD_EASY}},
        {APPLE_MODEL, game::DIFFICULTY_EXTREME, {game::APPLE_LEADERBOARD_EXTREME}},
        {APPLE_MODEL, static_cast<game::Difficulty>(7), {game::APPLE_LEADERBOARD_HARD}},
    };
    for (const auto& c : cases)
    {
        // The folder lasts across runs, so the record of the previous case has to go before the
        // next start.
        std::filesystem::remove(SaveFile());
        StartRun(c.model);
        ConnectAs("ann");
        Net().PostScore(37520, c.difficulty);
        std::vector<json> expected;
        for (const char* board : c.boards)
            expected.push_back({"gamenet", "submit", Board(board), 37520});
        EXPECT_EQ(ServiceLog(), expected)
            << c.model << " difficulty " << game::DifficultyNumber(c.difficulty);
    }
    EXPECT_EQ(GameNetworkHelper::ScoreFromMs(37524, true), 37524);
    // With false the time is cut to hundredths and rounded: 37525 / 10 = 3752.5 becomes 3753. With
    // true the milliseconds stay as they are.
    EXPECT_EQ(GameNetworkHelper::ScoreFromMs(37525, false), 3753);
}

TEST_F(GameNetworkHelperTest, NotConnectedSendsNothingAndSavesNothing)
{
    StartRun();
    SetPlayer("ann");
    Net().PostScore(37520, game::DIFFICULTY_NORMAL);
    Net().UnlockAchievement(game::SOCIAL_KING);
    Frames(3);
    EXPECT_TRUE(ServiceLog().empty());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(GameNetworkHelperTest, AShowRequestWhileNotConnectedConnectsFirstAndIsPassedOnEvenIfTheLoadFails)
{
    StartRun();
    SetPlayer("none");
    // No Connect call comes first: the request itself brings on init, login and load, and is then
    // carried out.
    Net().ShowLeaderBoard();
    Frames(5);
    EXPECT_EQ(ServiceLog(), (std::vector<json>{{"gamenet", "init", "google"},
                                               {"gamenet", "login"},
                                               {"gamenet", "load"},
                                               {"gamenet", "show", "leaderboards"}}));

    // With a player, the record goes out before the view opens; later requests show at once.
    game::AchievementsFactory::Get().SaveLocalAchievement(game::BEAT_COMPUTER_IN_45_SECS_HARD);
    SetPlayer("ann");
    // The first attempt found no player, so the helper is still unconnected and goes through the
    // whole sequence again.
    Net().ShowAchievements();
    Frames(5);
    EXPECT_EQ(ServiceLog(),
              (std::vector<json>{{"gamenet", "init", "google"},
                                 {"gamenet", "login"},
                                 {"gamenet", "load"},
                                 {"gamenet", "achievement", Id("BeatComputerIn45SecsHard", true)},
                                 {"gamenet", "show", "achievements"}}));
    Net().ShowLeaderBoard();
    // No frame passes between request and check: once connected, the request goes out within the
    // call.
    EXPECT_EQ(ServiceLog(), (std::vector<json>{{"gamenet", "show", "leaderboards"}}));
}

TEST_F(GameNetworkHelperTest, TwoConnectionsEachEndWithTheirOwnFollowUp)
{
    StartRun(APPLE_MODEL);
    SetPlayer("ann");
    std::vector<int> followUps;
    Net().Connect([&] { followUps.push_back(1); });
    // The second request is made before any frame has passed, so both are pending together and
    // neither may overwrite the other's follow-up.
    Net().Connect([&] { followUps.push_back(2); });
    Frames(5);
    EXPECT_EQ(followUps, (std::vector<int>{1, 2}));
    EXPECT_EQ(ServiceLog().size(), 4u) << "two inits and two loads";
}

TEST_F(GameNetworkHelperTest, AnAnswerAfterTheModuleWasReplacedIsDropped)
{
    StartRun();
    SetPlayer("ann");
    bool followed = false;
    Net().Connect([&] { followed = true; });
    // Loading again replaces the instance while its answer is still pending. From here on Net()
    // returns the new one, which must not be marked connected by the old request.
    GameNetworkHelper::Load();
    Frames(5);
    EXPECT_FALSE(followed);
    EXPECT_FALSE(Net().IsConnected());
}
} // namespace
