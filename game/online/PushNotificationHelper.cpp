/*
 * Starts the push client from the constructor, which returns early when there are no services or
 * no push client.
 */
#include "game/online/PushNotificationHelper.h"

#include "game/save/Settings.h"

#include "services/Services.h"

namespace game
{
QUILLO_SINGLETON_IMPL(PushNotificationHelper)

PushNotificationHelper::PushNotificationHelper()
{
    if (!services::HasCurrent() || !services::Current().push)
        return;
    auto& services = services::Current();
    const std::string appId = Settings::IsLoaded() ? Settings::Get().String("push.appId") : std::string();
    // Stays empty without a notification client; Start is called either way.
    std::optional<nlohmann::json> launchedBy;
    if (services.notifications)
        launchedBy = services.notifications->LaunchNotification();
    services.push->Start(appId, launchedBy);
}
} // namespace game
