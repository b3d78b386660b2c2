#pragma once

#include "game/core/Singleton.h"

namespace game
{
// Loading this module starts the push-notification client with the settings' push
// application id ("push.appId") and the notification that launched the program, if one did;
// player tags go through it (AnalyticsHelper::Tag).
class PushNotificationHelper
{
    QUILLO_SINGLETON(PushNotificationHelper)
  public:
    PushNotificationHelper();
};
} // namespace game
