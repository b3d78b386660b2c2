/*
 * Builds the set of service clients that keep their files in one documents folder and hands it to
 * the caller, who owns it and may fill what is still empty.
 */
#include "services/local/LocalServices.h"

#include "services/DeviceStoreClient.h"
#include "services/local/DesktopAnalyticsClient.h"
#include "services/local/DesktopFacebookClient.h"
#include "services/local/DesktopGameNetworkClient.h"
#include "services/local/DesktopPushClient.h"

#include <system_error>

namespace services
{
std::unique_ptr<Services> MakeLocalServices(const DesktopOptions& options, std::string platform)
{
    const auto& docs = options.documentsDir;
    std::error_code ec;
    // With `ec` a folder that cannot be made throws nothing, so the clients below are still
    // constructed.
    std::filesystem::create_directories(docs, ec);
    auto s = std::make_unique<Services>();

    DesktopAnalyticsClient::Options analytics;
    analytics.queueFile = docs / "analytics-queue.jsonl";
    analytics.userIdFile = docs / "analytics-user";
    analytics.collectorUrl = options.analyticsCollectorUrl;
    // `platform` came by value, so it is moved on rather than copied.
    analytics.platform = std::move(platform);
    s->analytics = std::make_unique<DesktopAnalyticsClient>(std::move(analytics));

    s->push = std::make_unique<DesktopPushClient>(docs / "push-tags.json");
    s->gameNetwork = std::make_unique<DesktopGameNetworkClient>(docs / "gamenet.db");
    s->facebook = std::make_unique<DesktopFacebookClient>(options.facebookDialogUrl);
    s->store = std::make_unique<DeviceStoreClient>();
    return s;
}
} // namespace services
