#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services
{
enum class GameNetwork
{
    GooglePlayGames,
    GameCenter,
};

enum class LeaderboardScope
{
    AllTime,
    Week,
    Today,
};

struct NetworkPlayer
{
    std::string alias;
    std::string playerId;
};

struct CatalogueEntry
{
    std::string id;
    std::string title;
};

struct Catalogue
{
    std::vector<CatalogueEntry> leaderboards;
    std::vector<CatalogueEntry> achievements;
};

// The device's game-network service (leaderboards and achievements). Every call returns at
// once; a callback runs later, from the frame loop, never inside the call that asked for it.
// A client may be initialised again at any time; each call gets its own answer.
class GameNetworkClient
{
  public:
    using Done = std::function<void(bool ok)>;
    using PlayerLoaded = std::function<void(std::optional<NetworkPlayer>)>;

    virtual ~GameNetworkClient() = default;

    virtual void Init(GameNetwork network, Done done) = 0;
    // A sign-in that the user started; the service may show its own sign-in screen.
    virtual void Login(Done done) = 0;
    // The signed-in local player, or nothing when no one is signed in.
    virtual void LoadLocalPlayer(PlayerLoaded done) = 0;

    // Results of these are not reported: the game does not use them.
    virtual void SubmitScore(const std::string& leaderboardId, double value) = 0;
    virtual void ReportAchievement(const std::string& achievementId, double percentComplete,
                                   bool showBanner) = 0;

    // The service's own views. The scope applies where the service has one (Game Center).
    virtual void ShowLeaderboards(std::optional<LeaderboardScope> scope) = 0;
    virtual void ShowAchievements() = 0;

    // The game's leaderboards and achievements on this network, with display titles, in
    // the order the views list them: for services that draw their own views from local
    // data. Services that know their catalogue ignore it.
    virtual void SetCatalogue(const Catalogue& catalogue) { (void)catalogue; }
};
} // namespace services
