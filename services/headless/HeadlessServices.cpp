/*
 * Assembles the service set for a headless run by filling each slot with a newly made client and
 * handing the whole set to the caller, who then owns it.
 */
#include "services/Services.h"

#include "services/DeviceStoreClient.h"
#include "services/headless/HeadlessAnalyticsClient.h"
#include "services/headless/HeadlessFacebookClient.h"
#include "services/headless/HeadlessGameNetworkClient.h"
#include "services/headless/HeadlessNotificationClient.h"
#include "services/headless/HeadlessPushClient.h"

#include "engine/system/Engine.h"

namespace services
{
std::unique_ptr<Services> MakeHeadlessServices()
{
    auto s = std::make_unique<Services>();
    s->analytics = std::make_unique<HeadlessAnalyticsClient>();
    s->push = std::make_unique<HeadlessPushClient>();
    s->gameNetwork = std::make_unique<HeadlessGameNetworkClient>();
    s->facebook = std::make_unique<HeadlessFacebookClient>();
    // A set can also be made before any engine exists: the notification client then gets an empty
    // path instead of a document path from the engine's files.
    const auto record = engine::HasCurrent() ? engine::Current().GetFiles().Document(NOTIFICATIONS_FILE)
                                             : std::filesystem::path();
    s->notifications = std::make_unique<HeadlessNotificationClient>(record);
    s->store = std::make_unique<DeviceStoreClient>();
    return s;
}
} // namespace services
