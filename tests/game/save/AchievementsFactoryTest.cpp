/*
 * Checks how an earned achievement is recorded in the save and passed on to the game network.
 * UnlockAchievement writes the record first; then it reports at once if connected, or shows an
 * alert offering to connect. The tests start a run, sometimes from a prepared save, step frames so
 * that network answers arrive, and compare the service log and the file on disk. Reading the
 * service log empties it, so several tests call it just to drop earlier entries.
 */
#include "game/save/AchievementsFactory.h"

#include "game/online/ServiceModulesTest.h"

namespace
{
using game::AchievementsFactory;
using nlohmann::json;

class AchievementsFactoryTest : public servicemodules::ServiceModulesTest
{
  protected:
    void SetUp() override
    {
        ServiceModulesTest::SetUp();
        StartRun();
    }
    AchievementsFactory& Factory() { return AchievementsFactory::Get(); }
};

TEST_F(AchievementsFactoryTest, TheTableHasTheSevenAchievementsWithTheirSettings)
{
    const std::vector<std::pair<const char*, const char*>> rows = {
        {game::BEAT_COMPUTER_IN_30_SECS, "Beat the computer in 30s"},
        {game::BEAT_COMPUTER_IN_45_SECS, "Beat the Computer in 45s"},
        {game::BEAT_COMPUTER_IN_30_SECS_HARD, "Beat the Computer in 30s - Hard Mode"},
        {game::BEAT_COMPUTER_IN_45_SECS_HARD, "Beat the Computer in 45s - Hard Mode"},
        {game::DAILY_PLAYED_FOR_5_DAYS, "Played everyday for 5 days"},
        {game::DAILY_PLAYED_FOR_2_WEEKS, "Played everyday for 2 weeks"},
        {game::SOCIAL_KING, "Social King / Queen"},
    };
    ASSERT_EQ(Factory().ACHIEVEMENTS.size(), rows.size());
    // The rows stand in the same order as ORDER, while the entries are looked up by key. Besides
    // the name, each entry must carry the Android and the Apple id that Id gives for its key.
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& entry = Factory().ACHIEVEMENTS.at(rows[i].first);
        EXPECT_EQ(Factory().ORDER[i], rows[i].first);
        EXPECT_EQ(entry.Name, rows[i].second);
        EXPECT_EQ(entry.Android, Id(rows[i].first, true));
        EXPECT_EQ(entry.Apple, Id(rows[i].first, false));
        EXPECT_FALSE(entry.Android.empty());
    }
    EXPECT_EQ(std::string(game::BEAT_COMPUTER_IN_30_SECS_HARD), "BeatComputerIn30SecsHard");
}

TEST_F(AchievementsFactoryTest, NotConnectedRecordsAndOffersToConnectOnce)
{
    // Nobody is connected at this point, so the unlock must both save the record and raise the
    // alert.
    Factory().UnlockAchievement(game::BEAT_COMPUTER_IN_45_SECS);
    const auto alert = Eng().GetAlerts().Top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Achievement: Beat the Computer in 45s");
    EXPECT_EQ(alert->message,
              "You have Unlocked Beat the Computer in 45s Achievement. Please connect to GameCenter "
              "to post it online.");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"Connect", "Not Now"}));
    EXPECT_EQ(SaveOnDisk()["Achievements"], (json{{"BeatComputerIn45Secs", true}}))
        << "saved before any answer";
    EXPECT_TRUE(Factory().IsAchievementUnlocked(game::BEAT_COMPUTER_IN_45_SECS));
    EXPECT_FALSE(Factory().IsAchievementUnlocked(game::BEAT_COMPUTER_IN_30_SECS));

    // Buttons are numbered from 1 in the order listed above: 1 is Connect and 2 is Not Now.
    ASSERT_TRUE(Eng().GetAlerts().Press(2));
    Frames(3);
    EXPECT_EQ(ServiceLog(), (std::vector<json>{{"alert", "Achievement: Beat the Computer in 45s"}}))
        << "Not Now does nothing";

    // Earned again: no alert, no write, no report.
    std::filesystem::remove(SaveFile());
    // The save was deleted just above, so any write would bring it back; its absence afterwards
    // shows that a held achievement is not stored twice.
    Factory().UnlockAchievement(game::BEAT_COMPUTER_IN_45_SECS);
    Frames(3);
    EXPECT_EQ(Eng().GetAlerts().Count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_TRUE(ServiceLog().empty());
}

TEST_F(AchievementsFactoryTest, ConnectFromTheAlertReportsTheRecordOnceThePlayerLoads)
{
    SetPlayer("ann");
    Factory().UnlockAchievement(game::BEAT_COMPUTER_IN_30_SECS);
    // Drops the alert's own entry, so the log checked below starts with the connection.
    ServiceLog();
    ASSERT_TRUE(Eng().GetAlerts().Press(1));
    Frames(4);
    // The order matters: the achievement recorded while offline goes out last, after the client is
    // made, the player logged in and the player's data loaded.
    EXPECT_EQ(ServiceLog(),
              (std::vector<json>{{"gamenet", "init", "google"},
                                 {"gamenet", "login"},
                                 {"gamenet", "load"},
                                 {"gamenet", "achievement", Id("BeatComputerIn30Secs", true)}}));
    EXPECT_EQ(SaveOnDisk()["GameCenterConnected"], true);
}

TEST_F(AchievementsFactoryTest, ConnectedReportsAtOnceWithoutAlert)
{
    SetPlayer("ann");
    game::GameNetworkHelper::Get().Connect();
    Frames(4);
    // Clears the connection's entries, leaving only the report to be seen below.
    ServiceLog();
    Factory().UnlockAchievement(game::SOCIAL_KING);
    EXPECT_EQ(Eng().GetAlerts().Count(), 0u);
    EXPECT_EQ(ServiceLog(), (std::vector<json>{{"gamenet", "achievement", Id("SocialKing", true)}}));
    EXPECT_EQ(SaveOnDisk()["Achievements"]["SocialKing"], true);
}

TEST_F(AchievementsFactoryTest, ConnectedBeforeTheClientIsMadeOnlyRecords)
{
    // The save says connected, but that is left from an earlier run: this run has not made its
    // client yet. The unlock is therefore only recorded, and the flag is enough to hold back the
    // alert.
    WriteSave(R"({"GameCenterConnected": true})");
    StartRun();
    Factory().UnlockAchievement(game::DAILY_PLAYED_FOR_5_DAYS);
    Frames(2);
    EXPECT_TRUE(ServiceLog().empty()) << "no alert, and no report before this run's connection";
    EXPECT_EQ(SaveOnDisk()["Achievements"]["DailyPlayedFor5Days"], true);
}

TEST_F(AchievementsFactoryTest, AnEmptyRecordReadBackAsAnArrayIsAnEmptyRecord)
{
    // An empty record is written to disk as an array, so loading has to turn it back into an
    // object before a key can be added.
    WriteSave(R"({"Achievements": []})");
    StartRun();
    EXPECT_EQ(Factory().LoadLocalAchievements(), json::object());
    Factory().SaveLocalAchievement(game::SOCIAL_KING);
    EXPECT_EQ(SaveOnDisk()["Achievements"], (json{{"SocialKing", true}}));
}
} // namespace

namespace
{
TEST_F(AchievementsFactoryTest, TheNetworkIsWhicheverHelperIsLoadedAndWithoutOneTheUnlockIsOffered)
{
    EXPECT_EQ(AchievementsFactory::Network(), &game::GameNetworkHelper::Get());
    game::GameNetworkHelper::Load(); // a fresh helper takes over from the one it replaces
    EXPECT_EQ(AchievementsFactory::Network(), &game::GameNetworkHelper::Get());
    // With no helper loaded Network gives null, and the unlock below has to take the not-connected
    // path instead of using the pointer.
    game::GameNetworkHelper::Unload();
    EXPECT_EQ(AchievementsFactory::Network(), nullptr);

    Factory().UnlockAchievement(game::SOCIAL_KING);
    EXPECT_TRUE(Factory().IsAchievementUnlocked(game::SOCIAL_KING));
    ASSERT_TRUE(Eng().GetAlerts().Top());
    ASSERT_TRUE(Eng().GetAlerts().Press(1)); // Connect, with nobody to connect to
    Frames(3);
    game::GameNetworkHelper::Load(); // the fixture's run ends with one loaded
}
} // namespace
