#pragma once

#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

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
    // Centre of line `id`'s touch area in content units; fails without a match or such a line.
    static engine::Result<std::pair<double, double>> LineCenter(int id);
    static engine::Status ApplyPosition(const std::string& lines, const std::string& boxes);
    static engine::Status PassTurnToComputer();
};
} // namespace app
