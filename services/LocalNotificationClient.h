#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace services
{
// A notification the game schedules on the device: its text, the number the application
// icon's badge shows once it has arrived, and the sound file it plays.
struct LocalNotification
{
    std::string alert;
    int badge = 0;
    std::string sound;
};

struct ScheduledNotification
{
    int64_t dueSeconds = 0; // since the Unix epoch
    LocalNotification notification;
};

// The device's local notifications and the application icon's badge.
class LocalNotificationClient
{
  public:
    using Listener = std::function<void(const LocalNotification&)>;

    virtual ~LocalNotificationClient() = default;

    // The icon's badge number; nothing on a platform without one.
    virtual std::optional<int> Badge() const = 0;
    // Does nothing on a platform without a badge.
    virtual void SetBadge(int number) = 0;
    // Cancels every notification this application has scheduled and that has not arrived.
    virtual void CancelAll() = 0;
    // Schedules a notification `inSeconds` from now; fails, saying why, when the platform
    // refuses it.
    virtual engine::Status Schedule(int64_t inSeconds, const LocalNotification& notification) = 0;
    // What is still to arrive, earliest first.
    virtual std::vector<ScheduledNotification> Pending() const = 0;
    // Called whenever a notification arrives while the application runs. One listener; a
    // new one replaces the old, an empty one removes it.
    virtual void SetListener(Listener listener) = 0;
    // The notification whose tap launched the application, if it was launched by one.
    virtual std::optional<nlohmann::json> LaunchNotification() const = 0;
};
} // namespace services
