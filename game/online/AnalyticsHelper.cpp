/*
 * Passes play events to the analytics client and player tags to the push client of the current
 * run. Each call looks its client up afresh and returns quietly when there is none, so nothing is
 * queued for later. TagKey builds on AreaOf, which keeps event areas and tag keys on the same
 * modes.
 */
#include "game/online/AnalyticsHelper.h"

#include "game/core/Constants.h"
#include "game/save/Settings.h"

#include "services/Services.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

namespace game
{
QUILLO_SINGLETON_IMPL(AnalyticsHelper)

void AnalyticsHelper::Init()
{
    if (!services::HasCurrent() || !services::Current().analytics)
        return;
    const auto& settings = Settings::Get();
    services::Current().analytics->Start(settings.String("analytics.gameKey"),
                                         settings.String("analytics.secretKey"), BUILD);
}

void AnalyticsHelper::Event(const std::string& eventId, std::optional<double> value,
                            std::optional<std::string> area)
{
    if (!services::HasCurrent() || !services::Current().analytics)
        return;
    nlohmann::json fields = {{"event_id", eventId}};
    // JSON has no NaN or infinity, so such a value is left out and the event still goes.
    if (value && std::isfinite(*value))
    {
        // Below 9.0e15, just under 2^53, a whole double converts exactly: 42.0 is sent as 42, 42.5
        // unchanged.
        if (*value == std::floor(*value) && std::fabs(*value) < 9.0e15)
            fields["value"] = static_cast<int64_t>(*value);
        else
            fields["value"] = *value;
    }
    if (area)
        fields["area"] = *area;
    services::Current().analytics->Event(CATEGORY, fields);
}

void AnalyticsHelper::Tag(const std::string& key, int value)
{
    if (!services::HasCurrent() || !services::Current().push)
        return;
    services::Current().push->Tag(key, value);
}

std::string AnalyticsHelper::AreaOf(Difficulty difficulty)
{
    if (difficulty == DIFFICULTY_HARD)
        return "Hard";
    if (difficulty == DIFFICULTY_EXTREME)
        return "Extreme";
    return "Easy";
}

std::string AnalyticsHelper::TagKey(bool won, Difficulty difficulty)
{
    std::string mode = AreaOf(difficulty);
    // tolower is undefined for negative char values, hence the unsigned cast.
    for (auto& c : mode)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::string(won ? "won:" : "lost:") + mode;
}
} // namespace game
