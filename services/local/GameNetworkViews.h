#pragma once

#include "services/GameNetworkClient.h"
#include "services/local/GameNetworkStore.h"
#include "services/local/OverlayPanel.h"

#include <memory>
#include <optional>

namespace services
{
// The local game network's own views, read from its store when they open.
class GameNetworkViews
{
  public:
    static constexpr int TOP_ROWS = 5;

    // Every leaderboard of the catalogue: its best TOP_ROWS scores and the player's own
    // (rank and value), or a note when the player has none or nobody is signed in.
    static std::unique_ptr<OverlayPanel> Leaderboards(GameNetworkStore& store, const Catalogue& catalogue,
                                                      GameNetwork network,
                                                      const std::optional<GameNetworkStore::Player>& player,
                                                      std::optional<LeaderboardScope> scope);
    // Every achievement of the catalogue, unlocked or locked for the signed-in player.
    static std::unique_ptr<OverlayPanel> Achievements(GameNetworkStore& store, const Catalogue& catalogue,
                                                      const std::optional<GameNetworkStore::Player>& player);

    // A score as the views show it: seconds with two decimals ("23.46s"). Scores are
    // milliseconds on Google Play Games and hundredths of a second on Game Center.
    static std::string FormatScore(double value, GameNetwork network);
};
} // namespace services
