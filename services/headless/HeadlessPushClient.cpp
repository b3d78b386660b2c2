/*
 * Starting only stores its arguments and needs no engine, while a tag goes straight to the current
 * engine's journal, whether or not Start came first.
 */
#include "services/headless/HeadlessPushClient.h"

#include "engine/system/Engine.h"

namespace services
{
void HeadlessPushClient::Start(const std::string& appId,
                               const std::optional<nlohmann::json>& launchNotification)
{
    mStarted = true;
    mAppId = appId;
    mLaunch = launchNotification;
}

void HeadlessPushClient::Tag(const std::string& key, int value)
{
    engine::Current().GetJournal().Add(nlohmann::json::array({"tag", key, value}));
}
} // namespace services
