#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace services
{
// The hosted game-analytics service's client. The caller hands over an event and goes on at
// once: when and how it is delivered (queueing, batching, signing, retrying) is the client's
// own, and nothing ever comes back.
class AnalyticsClient
{
  public:
    virtual ~AnalyticsClient() = default;
    // Once, before the first event. The secret key signs deliveries; a client never logs,
    // shows or stores it.
    virtual void Start(const std::string& gameKey, const std::string& secretKey,
                       const std::string& build) = 0;
    // An event of a named category with its record of fields, e.g. "design" with
    // {"event_id": "level:win", "value": 11, "area": "Easy"}. Events before Start are kept.
    virtual void Event(const std::string& category, const nlohmann::json& fields) = 0;
};
} // namespace services
