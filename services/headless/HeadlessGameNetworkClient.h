#pragma once

#include "services/GameNetworkClient.h"

#include "engine/core/Liveness.h"

#include <memory>

namespace services
{
// Records every call as a ["gamenet", ...] journal entry and answers on the next frame:
// initialisation and login always report success, and the player load gives the player
// that HeadlessScript names at the moment of the answer (or none).
class HeadlessGameNetworkClient : public GameNetworkClient
{
  public:
    HeadlessGameNetworkClient();
    ~HeadlessGameNetworkClient() override;

    void Init(GameNetwork network, Done done) override;
    void Login(Done done) override;
    void LoadLocalPlayer(PlayerLoaded done) override;
    void SubmitScore(const std::string& leaderboardId, double value) override;
    void ReportAchievement(const std::string& achievementId, double percentComplete,
                           bool showBanner) override;
    void ShowLeaderboards(std::optional<LeaderboardScope> scope) override;
    void ShowAchievements() override;

  private:
    // Runs `answer` on the next frame, unless this client is gone by then.
    void NextFrame(std::function<void()> answer);
    engine::Liveness mLife;
};
} // namespace services
