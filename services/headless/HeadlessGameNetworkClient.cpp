#include "services/headless/HeadlessGameNetworkClient.h"

#include "services/HeadlessScript.h"

#include "engine/system/Engine.h"

#include <cmath>

namespace services
{
namespace
{
void Record(nlohmann::json entry)
{
    engine::Current().GetJournal().Add(std::move(entry));
}

// Whole numbers are recorded without a fraction, as the driver's log shows them.
nlohmann::json Number(double v)
{
    // The bound lies just under 2^53 (about 9.007e15), below which a double holds each whole
    // number exactly, so the cast loses nothing: 1200.0 becomes 1200, while 12.5, NaN and the
    // infinities stay doubles.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15)
        return static_cast<int64_t>(v);
    return v;
}
} // namespace

HeadlessGameNetworkClient::HeadlessGameNetworkClient() = default;
HeadlessGameNetworkClient::~HeadlessGameNetworkClient() = default;

void HeadlessGameNetworkClient::NextFrame(std::function<void()> answer)
{
    // A zero delay fires at the next frame step: a timer made during a step first runs on
    // the step after it, and one made between steps on the coming one.
    engine::Current().GetTimers().After(0, mLife.Bind(std::move(answer)));
}

void HeadlessGameNetworkClient::Init(GameNetwork network, Done done)
{
    // Any network but GooglePlayGames is recorded as "apple".
    Record(nlohmann::json::array(
        {"gamenet", "init", network == GameNetwork::GooglePlayGames ? "google" : "apple"}));
    NextFrame(
        [done = std::move(done)]
        {
            if (done)
                done(true);
        });
}

void HeadlessGameNetworkClient::Login(Done done)
{
    Record(nlohmann::json::array({"gamenet", "login"}));
    NextFrame(
        [done = std::move(done)]
        {
            if (done)
                done(true);
        });
}

void HeadlessGameNetworkClient::LoadLocalPlayer(PlayerLoaded done)
{
    Record(nlohmann::json::array({"gamenet", "load"}));
    NextFrame(
        [done = std::move(done)]
        {
            std::optional<NetworkPlayer> player;
            // Read when the timer fires, so a player set after the call still counts. With "Ann"
            // the second field is "headless:Ann".
            if (const auto& alias = HeadlessScript::Get().GameNetPlayer())
                player = NetworkPlayer{*alias, "headless:" + *alias};
            if (done)
                done(player);
        });
}

void HeadlessGameNetworkClient::SubmitScore(const std::string& leaderboardId, double value)
{
    Record(nlohmann::json::array({"gamenet", "submit", leaderboardId, Number(value)}));
}

void HeadlessGameNetworkClient::ReportAchievement(const std::string& achievementId, double, bool)
{
    // The percentage and the banner flag are not recorded, so 50 and 100 percent leave the same
    // entry.
    Record(nlohmann::json::array({"gamenet", "achievement", achievementId}));
}

void HeadlessGameNetworkClient::ShowLeaderboards(std::optional<LeaderboardScope>)
{
    Record(nlohmann::json::array({"gamenet", "show", "leaderboards"}));
}

void HeadlessGameNetworkClient::ShowAchievements()
{
    Record(nlohmann::json::array({"gamenet", "show", "achievements"}));
}
} // namespace services
