#pragma once

#include <optional>

namespace game
{
// The computer's play. Easy is the purely random computer that no screen starts; the mode
// shown as "Easy" is Normal. The numbers are those of the driver's dump and the analytics.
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

// The number a dump or a record writes for a difficulty, and the difficulty a number names.
constexpr int DifficultyNumber(Difficulty difficulty)
{
    return static_cast<int>(difficulty);
}
constexpr std::optional<Difficulty> DifficultyFromNumber(int number)
{
    if (number < DifficultyNumber(Difficulty::Easy) || number > DifficultyNumber(Difficulty::Extreme))
        return std::nullopt;
    return static_cast<Difficulty>(number);
}

// Whether a match's clocks run: paused behind a popup, or running.
enum class MatchState
{
    Running,
    Paused,
};
} // namespace game
