#include "game/system/PushNotificationHelper.h"

#include "game/system/Settings.h"

#include "services/Services.h"

namespace game
{
QUILLO_SINGLETON_IMPL(PushNotificationHelper)

// The desktop has no notification that could have launched the program, so none is passed.
PushNotificationHelper::PushNotificationHelper()
{
    if (!services::HasCurrent() || !services::Current().push)
        return;
    const std::string appId = Settings::IsLoaded() ? Settings::Get().String("push.appId") : std::string();
    services::Current().push->Start(appId, std::nullopt);
}
} // namespace game
