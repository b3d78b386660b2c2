#pragma once

#include "game/system/Singleton.h"

namespace game
{
// Loading this module starts the push-notification client with the settings' push
// application id ("push.appId"); player tags go through it (AnalyticsHelper::Tag).
class PushNotificationHelper
{
    QUILLO_SINGLETON(PushNotificationHelper)
  public:
    PushNotificationHelper();
};
} // namespace game
