/*
 * Builds the overlay cards for leaderboards and achievements from what the store holds at that
 * moment. The catalogue decides which entries appear and in what order; the store only supplies
 * their scores and progress. Each builder reads its data first, because the panel's constructor
 * needs the card height, and then places rows downwards with a running y. The finished panel goes
 * to the caller, who owns it.
 */
#include "services/local/GameNetworkViews.h"

#include "engine/display/Shapes.h"
#include "engine/display/Text.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace services
{
namespace
{
constexpr double ROW = 36;
constexpr double HEAD = 48;
constexpr double TEXT = 26;
constexpr double CARD_EXTRA = 84 + 18 + 110; // title band, body gap, close band

// Null when no scope was asked for; the subtitle then gets no suffix.
const char* ScopeName(std::optional<LeaderboardScope> scope)
{
    if (!scope)
        return nullptr;
    switch (*scope)
    {
    case LeaderboardScope::Today:
        return "Today";
    case LeaderboardScope::Week:
        return "This Week";
    case LeaderboardScope::AllTime:
        return "All Time";
    }
    return nullptr;
}
} // namespace

// Google Play Games values are taken as thousandths of a second and others as hundredths, so 12340
// on the former and 1234 elsewhere both give "12.34s". snprintf cuts an extremely large value to
// fit the buffer.
std::string GameNetworkViews::FormatScore(double value, GameNetwork network)
{
    const double seconds = network == GameNetwork::GooglePlayGames ? value / 1000.0 : value / 100.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2fs", seconds);
    return buf;
}

std::unique_ptr<OverlayPanel>
GameNetworkViews::Leaderboards(GameNetworkStore& store, const Catalogue& catalogue, GameNetwork network,
                               const std::optional<GameNetworkStore::Player>& player,
                               std::optional<LeaderboardScope> scope)
{
    struct Board
    {
        std::string title;
        std::vector<GameNetworkStore::Score> top;
        std::optional<GameNetworkStore::Score> own;
    };
    std::vector<Board> boards;
    for (const auto& entry : catalogue.leaderboards)
    {
        Board b{entry.title, store.TopScores(entry.id, TOP_ROWS), std::nullopt};
        // Asked for separately, since the player may rank below the TOP_ROWS that were fetched.
        if (player)
            b.own = store.PlayerScore(entry.id, player->id);
        boards.push_back(std::move(b));
    }

    // An empty board still counts one row, for its "No scores yet" line. A board with three scores
    // adds 48 + 108 + 36 + 12 = 204 and an empty one 132, so the two with the subtitle make 372,
    // and CARD_EXTRA brings the card to 584.
    double bodyH = ROW; // the subtitle
    for (const auto& b : boards)
        bodyH += HEAD + ROW * static_cast<double>(std::max<size_t>(1, b.top.size())) + ROW + 12;
    auto panel =
        std::make_unique<OverlayPanel>("Leaderboards", OverlayPanel::MaxCardWidth(), bodyH + CARD_EXTRA);

    std::string subtitle = player ? "Signed in as " + player->alias : "Not signed in";
    if (const char* s = ScopeName(scope))
        subtitle += std::string(" - ") + s;
    panel->AddText(subtitle, 24, ROW / 2, 0.5, 110, 110, 120);

    double y = ROW;
    for (const auto& b : boards)
    {
        y += HEAD / 2 + 6;
        panel->AddText(b.title, 32, y, 0, 70, 150, 90);
        y += HEAD / 2;
        if (b.top.empty())
        {
            panel->AddText("No scores yet", TEXT, y + ROW / 2, 0, 140, 140, 150);
            y += ROW;
        }
        for (const auto& s : b.top)
        {
            // Matched by id and not by alias, as two players may carry the same alias. The
            // player's own row is drawn in green.
            const bool mine = player && s.playerId == player->id;
            const int c = mine ? 30 : 40;
            panel->AddText(std::to_string(s.rank) + ".  " + s.alias, TEXT, y + ROW / 2, 0, c, mine ? 120 : 40,
                           c);
            panel->AddText(FormatScore(s.value, network), TEXT, y + ROW / 2, 1, c, mine ? 120 : 40, c);
            y += ROW;
        }
        // The player is tested first because b.own is empty in two cases: nobody is signed in, or
        // the player has no score on this board.
        std::string own =
            !player ? "You: sign in to post scores"
            : b.own ? "You: #" + std::to_string(b.own->rank) + "  " + FormatScore(b.own->value, network)
                    : "You: no score yet";
        panel->AddText(own, 24, y + ROW / 2, 1, 90, 90, 100);
        y += ROW + 12;
    }
    panel->AddCloseButton();
    return panel;
}

std::unique_ptr<OverlayPanel>
GameNetworkViews::Achievements(GameNetworkStore& store, const Catalogue& catalogue,
                               const std::optional<GameNetworkStore::Player>& player)
{
    // Only progress of 100 or more counts as unlocked, so 99.5 still shows "Locked". With nobody
    // signed in the set stays empty and every entry is drawn as locked.
    std::set<std::string> unlocked;
    if (player)
        for (const auto& a : store.Achievements(player->id))
            if (a.percent >= 100)
                unlocked.insert(a.id);

    const double rowH = 58;
    // An empty catalogue still gets the height of one row: 36 + 58 = 94, against 36 + 290 = 326
    // for five entries.
    const double bodyH = ROW + rowH * static_cast<double>(std::max<size_t>(1, catalogue.achievements.size()));
    auto panel =
        std::make_unique<OverlayPanel>("Achievements", OverlayPanel::MaxCardWidth(), bodyH + CARD_EXTRA);
    // Counts catalogue entries rather than the size of the set, so a stored achievement that the
    // catalogue does not list cannot push the count past the total shown beside it.
    const size_t count = std::count_if(catalogue.achievements.begin(), catalogue.achievements.end(),
                                       [&](const CatalogueEntry& e) { return unlocked.count(e.id) > 0; });
    panel->AddText(player ? player->alias + ": " + std::to_string(count) + " of " +
                                std::to_string(catalogue.achievements.size()) + " unlocked"
                          : "Not signed in",
                   24, ROW / 2, 0.5, 110, 110, 120);

    double y = ROW;
    for (const auto& entry : catalogue.achievements)
    {
        const bool done = unlocked.count(entry.id) > 0;
        auto* marker = panel->Body().New<engine::RoundedRect>(30, 30, 8);
        marker->SetPosition(15, y + rowH / 2);
        if (done)
            marker->SetFillColor(70, 150, 90);
        else
        {
            marker->SetFillColor(230, 230, 235);
            marker->SetStrokeColor(170, 170, 180);
            marker->SetStrokeWidth(3);
        }
        auto* name = panel->AddText(entry.title, TEXT, y + rowH / 2, 0, done ? 40 : 130, done ? 40 : 130,
                                    done ? 48 : 140);
        // Moves the title to the right, clear of the marker, which is 30 wide.
        name->SetX(48);
        panel->AddText(done ? "Unlocked" : "Locked", 22, y + rowH / 2, 1, done ? 70 : 150, done ? 150 : 150,
                       done ? 90 : 160);
        y += rowH;
    }
    panel->AddCloseButton();
    return panel;
}
} // namespace services
