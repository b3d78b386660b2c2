#pragma once

#include "services/NotificationCenter.h"

namespace services
{
// Local notifications of the headless run: kept in the documents folder like the desktop's,
// so a later run finds what an earlier one scheduled, and never shown. The dump lists them.
class HeadlessNotificationClient : public NotificationCenter
{
  public:
    using NotificationCenter::NotificationCenter;
};
} // namespace services
