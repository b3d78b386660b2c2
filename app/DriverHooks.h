#pragma once

#include "engine/core/Result.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace app
{
// What the headless driver asks of the game beyond the engine. The game knows nothing of
// the driver: every entry starts as a reading of the game modules' own public state (the
// current scene, the open popups, the music), made here. Tests may replace an entry and put
// them all back with Reset(). An empty function means "does not apply" (its dump member is
// null, its command is a bad line).
struct DriverHooks
{
    // Dump members by name ("scene", "menu", "game", "popups", "music"). Each returns the
    // member's JSON value (null if it does not apply at the moment).
    std::map<std::string, std::function<nlohmann::json()>> members;

    // tap-line ID: the centre of line ID's touch area in content units; fails without a match
    // on screen or without such a line.
    std::function<engine::Result<std::pair<double, double>>(int moveId)> lineCenter;
    // position LINES BOXES.
    std::function<engine::Status(const std::string& lines, const std::string& boxes)> position;
    // turn computer.
    std::function<engine::Status()> turnComputer;

    static DriverHooks& Get();
    // Every entry back to the game's own.
    void Reset();
};
} // namespace app
