#pragma once

#include "services/GameNetworkClient.h"
#include "services/local/GameNetworkStore.h"
#include "services/local/OverlayPanel.h"

#include "engine/core/Liveness.h"
#include "engine/display/ObjectRef.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace services
{
// A game network kept on this machine in SQLite ("gamenet.db" in the documents folder), with
// its own sign-in and views drawn on the engine's overlay layer.
//
// Sign-in: the first login (Google Play Games) or initialisation (Game Center) with no player
// on record proposes the OS user's login name as the alias in an engine alert
// "Signed in as ALIAS" with "OK" and "Change..."; "Change..." opens an alias panel with an
// on-screen keyboard. Cancelling either leaves nobody signed in (the login reports failure).
// Once signed in, the player stays signed in on this machine.
//
// Every answer comes on a later frame (an engine timer), never inside the call.
class DesktopGameNetworkClient : public GameNetworkClient
{
  public:
    explicit DesktopGameNetworkClient(std::filesystem::path databaseFile, std::string defaultAlias = "");
    ~DesktopGameNetworkClient() override;

    void Init(GameNetwork network, Done done) override;
    void Login(Done done) override;
    void LoadLocalPlayer(PlayerLoaded done) override;
    void SubmitScore(const std::string& leaderboardId, double value) override;
    void ReportAchievement(const std::string& achievementId, double percentComplete,
                           bool showBanner) override;
    void ShowLeaderboards(std::optional<LeaderboardScope> scope) override;
    void ShowAchievements() override;
    void SetCatalogue(const Catalogue& catalogue) override { mCatalogue = catalogue; }

    GameNetworkStore& Store() { return mStore; }
    bool IsSigningIn() const { return !mSignInWaiters.empty(); }
    // The open view or sign-in panel on the overlay, if any.
    OverlayPanel* OpenPanel() const { return mPanel.Get(); }

    // The login name of the OS user (getpwuid, then $USER), made a valid alias; "Player"
    // when there is none.
    static std::string OsUserAlias();

  private:
    bool EnsureOpen();
    void NextFrame(std::function<void()> answer);
    // Init's and Login's one path: opens the store and, with `signIn` and nobody signed in,
    // signs a player in; otherwise answers whether the store opened, on the next frame.
    void Connect(bool signIn, Done done);
    // Asks for an alias unless someone is signed in; every waiter hears the one outcome.
    void SignIn(Done done);
    void AskToConfirm(const std::string& alias);
    void AskForAlias(const std::string& alias);
    void FinishSignIn(std::optional<std::string> alias);
    void ShowPanel(std::unique_ptr<OverlayPanel> panel);
    void ClosePanel();
    void ShowBanner(const std::string& text);

    std::filesystem::path mFile;
    std::string mDefaultAlias;
    GameNetworkStore mStore;
    GameNetwork mNetwork = GameNetwork::GameCenter;
    Catalogue mCatalogue;
    std::vector<Done> mSignInWaiters;
    engine::ObjectRef<OverlayPanel> mPanel;
    // The open panel is the alias keyboard of a sign-in still waiting for its answer.
    bool mAliasPanelOpen = false;
    engine::Liveness mLife;
};
} // namespace services
