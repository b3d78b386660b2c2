#pragma once

namespace game
{
// The computer's play. Easy is the purely random computer that no screen starts; the mode
// shown as "Easy" is Normal. The numbers are the ones the driver's dump shows.
enum class Difficulty
{
    Easy = 1,
    Normal = 2,
    Hard = 3,
    Extreme = 4,
};

constexpr Difficulty DIFFICULTY_EASY = Difficulty::Easy;
constexpr Difficulty DIFFICULTY_NORMAL = Difficulty::Normal;
constexpr Difficulty DIFFICULTY_HARD = Difficulty::Hard;
constexpr Difficulty DIFFICULTY_EXTREME = Difficulty::Extreme;

// The number the driver's dump and the console write for a difficulty.
constexpr int DifficultyNumber(Difficulty difficulty)
{
    return static_cast<int>(difficulty);
}

// Whether a match's clocks run: paused behind a popup, or running.
enum class MatchState
{
    Running,
    Paused,
};
} // namespace game
