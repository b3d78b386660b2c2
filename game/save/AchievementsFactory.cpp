/*
 * Keeps earned achievements as true flags in the save data's "Achievements" object and announces
 * new ones. UnlockAchievement tests the flag, then records and saves it, and only then reports to
 * the network or shows the alert. The constructor fills the table that supplies the alert's name;
 * recording does not consult that table.
 */
#include "game/save/AchievementsFactory.h"

#include "game/save/GameDataHelper.h"
#include "game/save/Settings.h"

#include "engine/system/Engine.h"

namespace game
{
QUILLO_SINGLETON_IMPL(AchievementsFactory)

namespace
{
struct Row
{
    const char* key;
    const char* name;
};

const Row ROWS[] = {
    {BEAT_COMPUTER_IN_30_SECS, "Beat the computer in 30s"},
    {BEAT_COMPUTER_IN_45_SECS, "Beat the Computer in 45s"},
    {BEAT_COMPUTER_IN_30_SECS_HARD, "Beat the Computer in 30s - Hard Mode"},
    {BEAT_COMPUTER_IN_45_SECS_HARD, "Beat the Computer in 45s - Hard Mode"},
    {DAILY_PLAYED_FOR_5_DAYS, "Played everyday for 5 days"},
    {DAILY_PLAYED_FOR_2_WEEKS, "Played everyday for 2 weeks"},
    {SOCIAL_KING, "Social King / Queen"},
};
} // namespace

AchievementsFactory::AchievementsFactory()
{
    // Without loaded settings the identifiers stay empty, while names and order are still filled
    // in.
    const bool haveSettings = Settings::IsLoaded();
    for (const auto& row : ROWS)
    {
        AchievementEntry entry{row.name, "", ""};
        if (haveSettings)
        {
            // For SOCIAL_KING the two settings read are "gamenet.achievements.SocialKing.android"
            // and the same with ".apple".
            const std::string base = std::string("gamenet.achievements.") + row.key;
            entry.Android = Settings::Get().String(base + ".android");
            entry.Apple = Settings::Get().String(base + ".apple");
        }
        ACHIEVEMENTS.emplace(row.key, std::move(entry));
        ORDER.push_back(row.key);
    }
}

nlohmann::json& AchievementsFactory::LoadLocalAchievements()
{
    auto& data = GameDataHelper::Get().GetData().Data;
    // Indexing a missing key inserts null, which the check below replaces with an object, so
    // callers can index the result by key.
    auto& record = data["Achievements"];
    // An empty record comes back from the file as an empty array.
    if (!record.is_object())
        record = nlohmann::json::object();
    return record;
}

bool AchievementsFactory::IsAchievementUnlocked(const std::string& key)
{
    const auto& record = LoadLocalAchievements();
    const auto it = record.find(key);
    // A stored false or a value of another type counts as locked; the boolean test comes first
    // because get<bool> throws on other types.
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

void AchievementsFactory::SaveLocalAchievement(const std::string& key)
{
    LoadLocalAchievements()[key] = true;
    GameDataHelper::Get().GetData().Save();
}

void AchievementsFactory::UnlockAchievement(const std::string& key)
{
    // Read first: the answer decides between reporting and the alert, whatever recording does.
    AchievementNetwork* network = Network();
    const bool connected = network && network->IsConnected();
    if (IsAchievementUnlocked(key))
        return;
    // Saved before either branch, so the next call for this key returns above and shows no second
    // alert.
    SaveLocalAchievement(key);
    if (connected)
    {
        network->UnlockAchievement(key);
        return;
    }
    const auto it = ACHIEVEMENTS.find(key);
    // A key outside the table is shown as itself.
    const std::string name = it != ACHIEVEMENTS.end() ? it->second.Name : key;
    engine::Current().GetAlerts().Show("Achievement: " + name,
                                       "You have Unlocked " + name +
                                           " Achievement. Please connect to GameCenter to post it online.",
                                       {"Connect", "Not Now"},
                                       [](int button)
                                       {
                                           // The answer comes frames later; the module may have been replaced
                                           // since.
                                           if (button == 1 && Network())
                                               Network()->Connect({});
                                       });
}
} // namespace game
