#pragma once

#include "engine/core/Geometry.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace app
{
// What the headless driver asks of the match on screen (the current game scene): the dump's
// "game" member, the centre of a line for tap-line, a position set up by `position` and the
// turn handed over by `turn computer`. It reads the scene's board, its view and its pieces
// and changes the match only through the board's own operations.
class BoardAdapter
{
  public:
    // The "game" member: null without a match on screen.
    static nlohmann::json Dump();
    // Centre of line `id`'s touch area in content units; none without a match or such a line.
    static std::optional<engine::Point> LineCentre(int id);
    // Each returns why it was refused, or nothing once done.
    [[nodiscard]] static std::optional<std::string> ApplyPosition(const std::string& lines,
                                                                  const std::string& boxes);
    [[nodiscard]] static std::optional<std::string> PassTurnToComputer();
    // Whether a match is on screen at all.
    static bool HasMatch();
};
} // namespace app
