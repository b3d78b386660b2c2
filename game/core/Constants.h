#pragma once

namespace game
{
// Difficulties. DIFFICULTY_EASY is the purely random computer that no screen starts;
// the mode shown as "Easy" is DIFFICULTY_NORMAL.
constexpr int DIFFICULTY_EASY = 1;
constexpr int DIFFICULTY_NORMAL = 2;
constexpr int DIFFICULTY_HARD = 3;
constexpr int DIFFICULTY_EXTREME = 4;

// The game scene's state, copied onto its board.
constexpr int GAMESTATE_RESUME = 1;
constexpr int GAMESTATE_PAUSED = 2;
} // namespace game
