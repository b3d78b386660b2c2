#pragma once

#include "game/game/BoardModel.h"

#include "engine/core/Result.h"

#include <string>

namespace game
{
// A board's position as text, as the headless driver reads and writes it: one letter per line
// and one per box, '.' for nobody, 'P' for the human, 'C' for the computer, and 'N' (written,
// never read) for a line or box given to neither player by hand.
//
// Lines come in the model's order, id 1 first. Boxes come row by row, box (x, y) at
// (y - 1) * XCount + (x - 1), the driver's order; BoxTextIndex is the one place that turns the
// model's box index into it.
namespace position
{
int BoxTextIndex(const BoardModel& model, int box);

std::string LinesText(const BoardModel& model);
std::string BoxesText(const BoardModel& model);

// Draws the lines and credits the boxes the texts give, on a model where nothing is drawn or
// held yet. Refused, with a reason and the model unchanged, when a text has the wrong length
// or an unknown letter, a box is credited without its four sides, or a box with four sides has
// no owner.
engine::Status Apply(BoardModel& model, const std::string& lines, const std::string& boxes);
} // namespace position
} // namespace game
