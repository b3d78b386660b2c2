#pragma once

#include "services/NotificationCenter.h"

#include <functional>

typedef struct _GDBusConnection GDBusConnection;

namespace services
{
// Local notifications on the desktop: kept in the documents folder (NotificationCenter) and,
// when one arrives while the game runs, shown through the desktop's notification service
// on the session bus. Without a session bus nothing is shown; the arrival still counts.
class DesktopNotificationClient : public NotificationCenter
{
  public:
    using Presenter = std::function<void(const LocalNotification&)>;

    // `presenter` replaces the session bus (tests).
    explicit DesktopNotificationClient(std::filesystem::path file, Presenter presenter = {});
    ~DesktopNotificationClient() override;

  protected:
    void Present(const LocalNotification& notification) override;

  private:
    void SendToSessionBus(const LocalNotification& notification);

    Presenter mPresenter;
    GDBusConnection* mBus = nullptr;
    bool mBusTried = false;
};
} // namespace services
