/*
 * Creates the documents folder and builds the clients that keep their files in it, along with the
 * Facebook and store clients. The notifications member is not set here, so the caller has to add
 * its own.
 */
#include "services/desktop/LocalServices.h"

#include "services/DeviceStoreClient.h"
#include "services/desktop/DesktopAnalyticsClient.h"
#include "services/desktop/DesktopFacebookClient.h"
#include "services/desktop/DesktopGameNetworkClient.h"
#include "services/desktop/DesktopPushClient.h"

#include <system_error>

namespace services
{
std::unique_ptr<Services> MakeLocalServices(const DesktopOptions& options, std::string platform)
{
    const auto& docs = options.documentsDir;
    std::error_code ec;
    // Comes before the clients, whose files live in this folder. The error_code overload reports a
    // failure without throwing, and the result is not checked, so construction goes on either way.
    std::filesystem::create_directories(docs, ec);
    auto s = std::make_unique<Services>();

    DesktopAnalyticsClient::Options analytics;
    analytics.queueFile = docs / "analytics-queue.jsonl";
    analytics.userIdFile = docs / "analytics-user";
    analytics.collectorUrl = options.analyticsCollectorUrl;
    analytics.platform = std::move(platform);
    s->analytics = std::make_unique<DesktopAnalyticsClient>(std::move(analytics));

    s->push = std::make_unique<DesktopPushClient>(docs / "push-tags.json");
    s->gameNetwork = std::make_unique<DesktopGameNetworkClient>(docs / "gamenet.db");
    s->facebook = std::make_unique<DesktopFacebookClient>(options.facebookDialogUrl);
    s->store = std::make_unique<DeviceStoreClient>();
    return s;
}
} // namespace services
