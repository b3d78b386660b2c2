#pragma once

#include "services/PushClient.h"

namespace services
{
// Records each tag as ["tag", key, value]; there is no push service to register with. What
// it was started with is kept for tests.
class HeadlessPushClient : public PushClient
{
  public:
    void Start(const std::string& appId, const std::optional<nlohmann::json>& launchNotification) override;
    void Tag(const std::string& key, int value) override;

    bool Started() const { return mStarted; }
    const std::string& AppId() const { return mAppId; }
    const std::optional<nlohmann::json>& StartNotification() const { return mLaunch; }

  private:
    bool mStarted = false;
    std::string mAppId;
    std::optional<nlohmann::json> mLaunch;
};
} // namespace services
