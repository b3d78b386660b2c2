#pragma once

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
    // (The match's part of the dump and its commands are app/BoardAdapter's.)
    std::map<std::string, std::function<nlohmann::json()>> members;

    static DriverHooks& Get()
    {
        static DriverHooks hooks;
        return hooks;
    }
};
} // namespace game
