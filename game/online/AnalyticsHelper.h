#pragma once

#include "game/core/Constants.h"
#include "game/core/Singleton.h"

#include <optional>
#include <string>

namespace game
{
// Play events to the hosted analytics service and player tags to the push service. Both are
// fire-and-forget: they never fail for the caller and never show anything. Without the
// services of a run (services::Current()) they are dropped.
class AnalyticsHelper
{
    QUILLO_SINGLETON(AnalyticsHelper)
  public:
    static constexpr const char* BUILD = "1.0";
    static constexpr const char* CATEGORY = "design";

    // The event catalogue ("event_id" values).
    static constexpr const char* LEVEL_WIN = "level:win";   // value: player's boxes, area: mode
    static constexpr const char* LEVEL_LOST = "level:lost"; // value: player's boxes, area: mode
    static constexpr const char* SCORE_POST = "score:post"; // value: best time (s), area: mode
    static constexpr const char* FB_FRIENDS_INVITE = "fb:friends:invite";
    static constexpr const char* INSTRUCTIONS_CLICKED = "instructions:clicked";
    static constexpr const char* EXTREME_TUTORIAL_CLICKED = "extreme_tutorial:clicked";
    static constexpr const char* RATE_IMPRESSION = "rate:impression";
    static constexpr const char* RATE_POST = "rate:post";

    // Starts the analytics client with the settings' game key and secret key and BUILD.
    void Init();
    // A "design" event: {"event_id", "value"?, "area"?}. A whole value is sent as an integer.
    void Event(const std::string& eventId, std::optional<double> value = {},
               std::optional<std::string> area = {});
    // A player tag ("won:easy", "lost:hard", ...) through the push client.
    void Tag(const std::string& key, int value);

    // The area of a match's mode: "Hard", "Extreme", or "Easy" for any other difficulty.
    static std::string AreaOf(Difficulty difficulty);
    // The tag key of a result: "won:easy" ... "lost:extreme", by the same modes as AreaOf.
    static std::string TagKey(bool won, Difficulty difficulty);
};
} // namespace game
