#pragma once

#include "services/PushClient.h"

namespace services
{
// Records each tag as ["tag", key, value]; there is no push service to register with.
class HeadlessPushClient : public PushClient
{
  public:
    void Start(const std::string& appId, const std::optional<nlohmann::json>& launchNotification) override;
    void Tag(const std::string& key, int value) override;
};
} // namespace services
