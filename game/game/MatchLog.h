#pragma once

#include <string>

namespace game
{
// A console line about the match's flow ("Move computer", "Switching Turn", ...), written
// through the engine when there is one and dropped otherwise.
void LogMatch(const std::string& text);
} // namespace game
