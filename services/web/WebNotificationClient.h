#pragma once

#include "services/NotificationCenter.h"

namespace services
{
// Local notifications in the page: a page cannot schedule anything for when it is closed,
// so the record in the documents folder alone keeps the schedule and the icon's badge, as
// NotificationCenter does; nothing is ever shown.
class WebNotificationClient : public NotificationCenter
{
  public:
    using NotificationCenter::NotificationCenter;
};
} // namespace services
