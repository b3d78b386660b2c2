#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace services
{
// The push-notification service's client: started once with the game's push application id
// (and the notification that launched the program, if one did), then it registers the device
// by itself. The game uses it only to tag the player.
class PushClient
{
  public:
    virtual ~PushClient() = default;
    virtual void Start(const std::string& appId, const std::optional<nlohmann::json>& launchNotification) = 0;
    // Sets a whole-number tag of this device's player. Never fails for the caller; a tag given
    // before Start or before registration is kept and goes out with it.
    virtual void Tag(const std::string& key, int value) = 0;
};
} // namespace services
