/*
 * Signs the player in to the device's game network and passes achievements, scores and view
 * requests on to it. A connection is a chain of asynchronous steps ending in OnPlayerLoaded, which
 * writes the connected flag into the save data; later reports and views go by that flag. Client()
 * fetches the service client when first needed and gives it the catalogue, so the settings and the
 * achievement table have to be loaded before then. Callbacks handed to the engine and the service
 * are bound to mLife, because they may arrive after this helper is gone.
 */
#include "game/online/GameNetworkHelper.h"

#include "game/core/Constants.h"
#include "game/core/DeviceHelper.h"
#include "game/save/AchievementsFactory.h"
#include "game/save/GameDataHelper.h"
#include "game/save/Settings.h"

#include "services/Services.h"

#include "engine/system/Engine.h"

#include <cmath>
#include <utility>

namespace game
{
QUILLO_SINGLETON_IMPL(GameNetworkHelper)

namespace
{
// Gives an empty string while the settings are not loaded. Both callers skip an empty identifier,
// so such a board is left out instead of being sent without a name.
std::string LeaderboardId(const std::string& name)
{
    return Settings::IsLoaded() ? Settings::Get().String("gamenet.leaderboards." + name) : std::string();
}

// What this network's views list, in the order of the modes.
services::Catalogue MakeCatalogue(bool android)
{
    services::Catalogue catalogue;
    const std::pair<const char*, const char*> boards[] = {
        {android ? GOOGLE_LEADERBOARD_EASY : APPLE_LEADERBOARD_EASY, "Easy"},
        {android ? GOOGLE_LEADERBOARD_HARD : APPLE_LEADERBOARD_HARD, "Hard"},
        {android ? GOOGLE_LEADERBOARD_EXTREME : APPLE_LEADERBOARD_EXTREME, "Extreme"},
        {android ? GOOGLE_LEADERBOARD : nullptr, "All Modes"},
    };
    // The null name in the last row drops the combined board outside Android, so at most four
    // boards are listed there and at most three elsewhere.
    for (const auto& [name, title] : boards)
        if (name)
            if (auto id = LeaderboardId(name); !id.empty())
                catalogue.leaderboards.push_back({id, title});
    if (AchievementsFactory::IsLoaded())
    {
        const auto& factory = AchievementsFactory::Get();
        for (const auto& key : factory.ORDER)
        {
            // Each key in ORDER needs an entry in ACHIEVEMENTS, because at() has no fallback for a
            // missing one.
            const auto& entry = factory.ACHIEVEMENTS.at(key);
            if (const auto& id = android ? entry.Android : entry.Apple; !id.empty())
                catalogue.achievements.push_back({id, entry.Name});
        }
    }
    return catalogue;
}
} // namespace

GameNetworkHelper::GameNetworkHelper()
{
    AchievementsFactory::SetNetwork(this);
}

GameNetworkHelper::~GameNetworkHelper()
{
    // A newer helper may have registered itself before this one is destroyed; the comparison
    // leaves that registration in place.
    if (AchievementsFactory::Network() == this)
        AchievementsFactory::SetNetwork(nullptr);
    // The engine may already be gone in tests that drop it first; only unsubscribe from the
    // one still current.
    if (mSubscription != 0 && engine::HasCurrent() && &engine::Current() == mSubscribedEngine)
        engine::Current().GetAppEvents().Unsubscribe(mSubscription);
}

bool GameNetworkHelper::IsAndroid() const
{
    // Without a DeviceHelper the answer is false, so the Game Center branches are taken.
    return DeviceHelper::IsLoaded() && DeviceHelper::Get().isAndroid;
}

void GameNetworkHelper::Initialize()
{
    // A nonzero id means already subscribed; a second subscription would connect twice at each
    // start.
    if (mSubscription != 0)
        return;
    mSubscribedEngine = &engine::Current();
    mSubscription = engine::Current().GetAppEvents().Subscribe(mLife.Bind(
        [this](engine::AppEvent event)
        {
            // The flag is read when the event arrives, not when subscribing, so save data that
            // changed in between counts.
            if (event == engine::AppEvent::Start && IsConnected())
                Connect();
        }));
}

services::GameNetworkClient* GameNetworkHelper::Client()
{
    // A failed lookup is not remembered: the next call tries again. Once found, the client is kept
    // and the catalogue is not rebuilt, so achievements or settings loaded later do not appear in
    // it.
    if (!mClient && services::HasCurrent() && services::Current().gameNetwork)
    {
        mClient = services::Current().gameNetwork.get();
        mClient->SetCatalogue(MakeCatalogue(IsAndroid()));
    }
    return mClient;
}

void GameNetworkHelper::Connect(std::function<void()> followUp)
{
    auto* client = Client();
    // Without a service the follow-up is dropped, not run.
    if (!client)
        return;
    // The final step is built once and moved from callback to callback; that is why the lambdas
    // below are mutable, and why each can serve only one answer.
    auto loaded = mLife.Bind(
        [this, followUp = std::move(followUp)](std::optional<services::NetworkPlayer> player)
        {
            // The player is recorded first, so the follow-up already sees the new name and flag.
            OnPlayerLoaded(player);
            if (followUp)
                followUp();
        });
    // Neither a failed initialisation nor a failed login stops the chain: the load decides.
    if (IsAndroid())
    {
        client->Init(services::GameNetwork::GooglePlayGames,
                     mLife.Bind(
                         [this, loaded = std::move(loaded)](bool) mutable
                         {
                             mClient->Login(mLife.Bind([this, loaded = std::move(loaded)](bool) mutable
                                                       { mClient->LoadLocalPlayer(std::move(loaded)); }));
                         }));
    }
    else
    {
        client->Init(services::GameNetwork::GameCenter,
                     mLife.Bind([this, loaded = std::move(loaded)](bool) mutable
                                { mClient->LoadLocalPlayer(std::move(loaded)); }));
    }
}

void GameNetworkHelper::OnPlayerLoaded(const std::optional<services::NetworkPlayer>& result)
{
    if (!result)
        return;
    PlayerName = result->alias;
    {
        auto& data = GameDataHelper::Get().GetData().Data;
        data["PlayerName"] = PlayerName;
        // UnlockAchievement reports nothing until this flag is set, so it has to be written before
        // the loop below.
        data["GameCenterConnected"] = true;
    }
    // Copy the keys: reporting must not walk the record while anything could change it.
    std::vector<std::string> keys;
    for (const auto& [key, value] : AchievementsFactory::Get().LoadLocalAchievements().items())
        if (value.is_boolean() && value.get<bool>())
            keys.push_back(key);
    for (const auto& key : keys)
        UnlockAchievement(key);
    GameDataHelper::Get().GetData().Save();
}

bool GameNetworkHelper::IsConnected()
{
    const auto& data = GameDataHelper::Get().GetData().Data;
    const auto it = data.find("GameCenterConnected");
    // A missing flag, or one that is not a boolean, counts as not connected; get<bool>() would
    // throw on another type.
    return it != data.end() && it->is_boolean() && it->get<bool>();
}

void GameNetworkHelper::UnlockAchievement(const std::string& key)
{
    // Uses mClient directly, so an unlock does not fetch the client itself. An achievement
    // recorded locally but not reported here goes out with the next loaded player.
    if (!IsConnected() || !mClient)
        return;
    // A key without a table entry (written by something other than this game) has no
    // identifier to report; the other keys still go out.
    const auto& table = AchievementsFactory::Get().ACHIEVEMENTS;
    const auto it = table.find(key);
    if (it == table.end())
        return;
    const std::string& id = IsAndroid() ? it->second.Android : it->second.Apple;
    if (id.empty())
        return;
    mClient->ReportAchievement(id, 100.0, true);
}

std::vector<std::string> GameNetworkHelper::LeaderboardsFor(Difficulty difficulty, bool android)
{
    // DIFFICULTY_NORMAL belongs to the Easy boards; a value that is neither normal nor extreme
    // falls through to the Hard ones.
    if (difficulty == DIFFICULTY_NORMAL)
        return android ? std::vector<std::string>{GOOGLE_LEADERBOARD_EASY, GOOGLE_LEADERBOARD}
                       : std::vector<std::string>{APPLE_LEADERBOARD_EASY};
    if (difficulty == DIFFICULTY_EXTREME)
        return android ? std::vector<std::string>{GOOGLE_LEADERBOARD_EXTREME, GOOGLE_LEADERBOARD}
                       : std::vector<std::string>{APPLE_LEADERBOARD_EXTREME};
    return android ? std::vector<std::string>{GOOGLE_LEADERBOARD_HARD, GOOGLE_LEADERBOARD}
                   : std::vector<std::string>{APPLE_LEADERBOARD_HARD};
}

double GameNetworkHelper::ScoreFromMs(double ms, bool android)
{
    // For 61234 ms Android gets 61234, while elsewhere 6123.4 is rounded to 6123, which reads as
    // 61.23 seconds.
    return android ? ms : std::round(ms / 10.0);
}

void GameNetworkHelper::PostScore(double value, Difficulty difficulty)
{
    if (!IsConnected())
        return;
    auto* client = Client();
    if (!client)
        return;
    for (const auto& name : LeaderboardsFor(difficulty, IsAndroid()))
    {
        const auto id = LeaderboardId(name);
        if (!id.empty())
            client->SubmitScore(id, value);
    }
}

void GameNetworkHelper::ShowLeaderBoardNow()
{
    if (auto* client = Client())
        client->ShowLeaderboards(
            IsAndroid() ? std::nullopt
                        : std::optional<services::LeaderboardScope>(services::LeaderboardScope::AllTime));
}

void GameNetworkHelper::ShowAchievementsNow()
{
    if (auto* client = Client())
        client->ShowAchievements();
}

void GameNetworkHelper::ShowLeaderBoard()
{
    if (!IsConnected())
    {
        // The follow-up also runs when no player was loaded, so it calls the Now variant; calling
        // ShowLeaderBoard again would start another connection each time the load failed.
        Connect(mLife.Bind([this] { ShowLeaderBoardNow(); }));
        return;
    }
    ShowLeaderBoardNow();
}

void GameNetworkHelper::ShowAchievements()
{
    if (!IsConnected())
    {
        // Goes to the Now variant for the same reason as in ShowLeaderBoard.
        Connect(mLife.Bind([this] { ShowAchievementsNow(); }));
        return;
    }
    ShowAchievementsNow();
}
} // namespace game
