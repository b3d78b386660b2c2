/*
 * Checks the daily streak that CheckRuns keeps in the save and the achievements it earns. Each
 * simulated start sets the year and day, and CheckRuns compares that day with the stored LastRun
 * to keep, raise or restart the counter. The save on disk is what links one start to the next.
 * Once both streak achievements are held, the check switches itself off.
 */
#include "game/save/AppStatsHelper.h"

#include "game/online/ServiceModulesTest.h"

namespace
{
using nlohmann::json;

// The day is the day of the year, 1 to 365, or 366 in a leap year.
struct Start
{
    int year, day;
};

class AppStatsHelperTest : public servicemodules::ServiceModulesTest
{
  protected:
    // One start of the game per entry; the streak counter after each.
    std::vector<int> Counters(const std::vector<Start>& starts)
    {
        std::vector<int> counters;
        for (const auto& s : starts)
        {
            // Starts a new run on the given day without touching the save, so the counter carries
            // on from the entry before.
            StartRun(ANDROID_MODEL, s.year, s.day);
            game::AppStatsHelper::Get().CheckRuns();
            counters.push_back(SaveOnDisk()["ContinousPlaying"].get<int>());
            EXPECT_EQ(SaveOnDisk()["LastRun"], s.day);
        }
        return counters;
    }
};

TEST_F(AppStatsHelperTest, StreakCountsConsecutiveDaysOfTheYear)
{
    struct Case
    {
        const char* what;
        std::vector<Start> starts;
        std::vector<int> counters;
    };
    // Only the day is stored, not the year. Day 99 in 2022 followed by day 100 in 2023 therefore
    // counts as the next day and gives 2, and the same day a year later leaves the counter as it
    // was. Going from 365 to 1 continues a streak, while going from 366 to 1 restarts it at 0.
    const Case cases[] = {
        {"same day twice", {{2023, 100}, {2023, 101}, {2023, 101}}, {0, 1, 1}},
        {"a day missed", {{2023, 100}, {2023, 101}, {2023, 103}}, {0, 1, 0}},
        {"365 then 1", {{2023, 364}, {2023, 365}, {2024, 1}}, {0, 1, 2}},
        {"leap year 365 then 366", {{2024, 365}, {2024, 366}}, {0, 1}},
        {"leap year 366 then 1", {{2024, 365}, {2024, 366}, {2025, 1}}, {0, 1, 0}},
        {"a year later, same day", {{2022, 98}, {2022, 99}, {2022, 100}, {2023, 100}}, {0, 1, 2, 2}},
        {"a year and a day later", {{2022, 98}, {2022, 99}, {2023, 100}}, {0, 1, 2}},
        {"after 2262", {{2300, 364}, {2300, 365}, {2301, 1}}, {0, 1, 2}},
        {"before 1677", {{1600, 365}, {1600, 366}, {1600, 366}}, {0, 1, 1}},
    };
    for (const auto& c : cases)
    {
        // Without this the next case would start from the last case's LastRun and counter.
        std::filesystem::remove(SaveFile());
        EXPECT_EQ(Counters(c.starts), c.counters) << c.what;
    }
}

TEST_F(AppStatsHelperTest, SixthDayInARowEarnsTheFiveDayAchievement)
{
    // The first day counts as 0, so five days in a row leave the counter at 4 and day 105, the
    // sixth, brings it to 5.
    EXPECT_EQ(Counters({{2023, 100}, {2023, 101}, {2023, 102}, {2023, 103}, {2023, 104}}),
              (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(Eng().GetAlerts().Count() == 0);
    StartRun(ANDROID_MODEL, 2023, 105);
    game::AppStatsHelper::Get().CheckRuns();
    EXPECT_EQ(SaveOnDisk()["ContinousPlaying"], 5);
    EXPECT_EQ(SaveOnDisk()["Achievements"], (json{{"DailyPlayedFor5Days", true}}));
    ASSERT_TRUE(Eng().GetAlerts().Top());
    EXPECT_EQ(Eng().GetAlerts().Top()->title, "Achievement: Played everyday for 5 days");
    EXPECT_EQ(SaveOnDisk()["CheckRunEnabled"], true);
}

TEST_F(AppStatsHelperTest, TheFourteenthEarnsTheSecondAndSwitchesTheCheckOff)
{
    // Day 100 follows the stored 99, so 13 becomes 14, the count that earns the two-week
    // achievement. The five-day one is already held, which completes the pair.
    WriteSave(R"({"LastRun": 99, "ContinousPlaying": 13, "CheckRunEnabled": true,
                  "Achievements": {"DailyPlayedFor5Days": true}})");
    StartRun(ANDROID_MODEL, 2023, 100);
    game::AppStatsHelper::Get().CheckRuns();
    const auto save = SaveOnDisk();
    EXPECT_EQ(save["ContinousPlaying"], 14);
    EXPECT_EQ(save["Achievements"]["DailyPlayedFor2Weeks"], true);
    EXPECT_EQ(save["CheckRunEnabled"], false);

    // Off for good: later starts change nothing and write nothing.
    const std::string text = "{ \"CheckRunEnabled\" : false,  \"LastRun\": 100, \"ContinousPlaying\": 14 }";
    // The uneven spacing is deliberate use of the exact text: a rewrite would lay the file out
    // differently and fail the comparison, even with equal values.
    WriteSave(text);
    StartRun(ANDROID_MODEL, 2023, 101);
    game::AppStatsHelper::Get().CheckRuns();
    EXPECT_EQ(SaveText(), text);
}

TEST_F(AppStatsHelperTest, HeldAchievementsSwitchTheCheckOffWithoutAnAlert)
{
    // The counter only goes from 4 to 5 here, so it is the two held achievements, not a count of
    // 14, that switch the check off. The save has no CheckRunEnabled key, and the check still
    // runs.
    WriteSave(R"({"LastRun": 10, "ContinousPlaying": 4,
                  "Achievements": {"DailyPlayedFor5Days": true, "DailyPlayedFor2Weeks": true}})");
    StartRun(ANDROID_MODEL, 2023, 11);
    game::AppStatsHelper::Get().CheckRuns();
    EXPECT_EQ(SaveOnDisk()["ContinousPlaying"], 5);
    EXPECT_EQ(SaveOnDisk()["CheckRunEnabled"], false);
    EXPECT_EQ(Eng().GetAlerts().Count(), 0u) << "the five-day achievement is already held";
}
TEST_F(AppStatsHelperTest, AStreakAtTheLargestCountStaysThereAndAHugeLastRunRestarts)
{
    // The days are consecutive, so the counter should rise, but it is already the largest int and
    // must stay there instead of overflowing.
    WriteSave(R"({"LastRun":99,"ContinousPlaying":2147483647})");
    StartRun(ANDROID_MODEL, 2023, 100);
    game::AppStatsHelper::Get().CheckRuns();
    EXPECT_EQ(SaveOnDisk()["ContinousPlaying"], 2147483647);

    // No day can follow this LastRun, so the streak restarts at 0 and the real day replaces the
    // huge value.
    WriteSave(R"({"LastRun":2147483647,"ContinousPlaying":3})");
    StartRun(ANDROID_MODEL, 2023, 100);
    game::AppStatsHelper::Get().CheckRuns();
    EXPECT_EQ(SaveOnDisk()["ContinousPlaying"], 0);
    EXPECT_EQ(SaveOnDisk()["LastRun"], 100);
}
} // namespace
