#pragma once

#include "services/AnalyticsClient.h"

namespace services
{
// Records each event as ["analytics", event_id, value|null, area|null]; nothing is sent.
class HeadlessAnalyticsClient : public AnalyticsClient
{
  public:
    void Start(const std::string& gameKey, const std::string& secretKey, const std::string& build) override;
    void Event(const std::string& category, const nlohmann::json& fields) override;
};
} // namespace services
