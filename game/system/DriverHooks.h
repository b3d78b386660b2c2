#pragma once

#include "engine/core/Result.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game
{
// What the headless driver asks of the game beyond the engine. Modules fill in the parts
// they own when they are loaded or when their screen is built; an empty function means
// "does not apply now" (its dump member is null, its command is a bad line).
struct DriverHooks
{
    // Dump members by name ("scene", "menu", "game", "popups", "music", ...). Each returns the member's JSON
    // value (null if it does not apply at the moment).
    std::map<std::string, std::function<nlohmann::json()>> members;

    // tap-line ID: the centre of line ID's touch area in content units, if a match is shown.
    std::function<std::optional<std::pair<double, double>>(int moveId)> lineCenter;
    // position LINES BOXES.
    std::function<engine::Status(const std::string& lines, const std::string& boxes)> position;
    // turn computer.
    std::function<engine::Status()> turnComputer;

    static DriverHooks& Get()
    {
        static DriverHooks hooks;
        return hooks;
    }
};
} // namespace game
