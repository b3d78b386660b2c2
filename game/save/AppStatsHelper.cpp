/*
 * Compares the day of the year with the one saved at the previous start to extend, keep or reset
 * the streak, then unlocks what the new streak earns and saves. Once both achievements are held it
 * stores CheckRunEnabled as false, and later starts return before counting.
 */
#include "game/save/AppStatsHelper.h"

#include "game/save/AchievementsFactory.h"
#include "game/save/GameDataHelper.h"

#include "engine/system/Engine.h"

#include <cstdint>

namespace game
{
QUILLO_SINGLETON_IMPL(AppStatsHelper)

namespace
{
int IntOf(const nlohmann::json& data, const char* key, int fallback)
{
    const auto it = data.find(key);
    // A missing or non-numeric value gives the fallback; a number is clamped, so -3 reads as 0.
    return it != data.end() && it->is_number() ? GameDataHelper::CountOf(*it) : fallback;
}
} // namespace

void AppStatsHelper::CheckRuns()
{
    {
        auto& data = GameDataHelper::Get().GetData().Data;
        const auto enabled = data.find("CheckRunEnabled");
        if (enabled == data.end() || !enabled->is_boolean())
            data["CheckRunEnabled"] = true;
        else if (!enabled->get<bool>())
            return;

        const int today = engine::Current().GetClock().Local().dayOfYear;
        if (!data.contains("LastRun") || !data["LastRun"].is_number())
            data["ContinousPlaying"] = 0;
        else
        {
            // Counts are clamped to 0 ... MAX_COUNT when the file is read; the day after the
            // largest one is computed without overflow.
            const int64_t lastRun = GameDataHelper::CountOf(data["LastRun"]);
            const int streak = IntOf(data, "ContinousPlaying", 0);
            // With LastRun 41 and a streak of 3, day 42 gives 4, day 41 keeps 3 and day 44 gives
            // 0.
            if (today == lastRun + 1 || (today == 1 && lastRun == 365))
                data["ContinousPlaying"] = GameDataHelper::Increased(streak);
            else if (today == lastRun)
                data["ContinousPlaying"] = streak;
            else
                data["ContinousPlaying"] = 0;
        }
        data["LastRun"] = today;
    }

    // Unlocking saves and may change the save data; the reference above is not used past here.
    auto& achievements = AchievementsFactory::Get();
    const int streak = IntOf(GameDataHelper::Get().GetData().Data, "ContinousPlaying", 0);
    // Another start on the same day can meet the same value again; UnlockAchievement then returns
    // early because the key is recorded.
    if (streak == 5)
        achievements.UnlockAchievement(DAILY_PLAYED_FOR_5_DAYS);
    else if (streak == 14)
        achievements.UnlockAchievement(DAILY_PLAYED_FOR_2_WEEKS);

    // Tested after the unlocks, so the start that earns the second one already switches the count
    // off.
    if (achievements.IsAchievementUnlocked(DAILY_PLAYED_FOR_5_DAYS) &&
        achievements.IsAchievementUnlocked(DAILY_PLAYED_FOR_2_WEEKS))
        GameDataHelper::Get().GetData().Data["CheckRunEnabled"] = false;

    GameDataHelper::Get().GetData().Save();
}
} // namespace game
