#pragma once

#include "game/core/Singleton.h"

#include <array>
#include <memory>
#include <string>

namespace engine
{
class Group;
class Image;
class ImageSheet;
class Sprite;
} // namespace engine

namespace game
{
// Margin between the header's pieces and the screen's edges (content units).
constexpr double SCOREBOARD_SPACING = 12;

// The colour words in the digit sheets' file names ("images/scoreBoard-Green-Font.png").
inline constexpr const char* CARD_GREEN = "Green";
inline constexpr const char* CARD_RED = "Red";
constexpr double DIGIT_WIDTH = 36;
constexpr double DIGIT_HEIGHT = 57;
constexpr int DIGIT_COUNT = 11;
// Frames of a digit sheet: 1 ... 9 are the digits, then 0, then the blank leading cell.
constexpr int DIGIT_FRAME_ZERO = 10;
constexpr int DIGIT_FRAME_BLANK = 11;

// One score card: three digit cells on a sheet of its colour. It keeps no copy of the score.
struct ScoreCard
{
    engine::Group* VisualGroup = nullptr;
    std::array<engine::Sprite*, 3> Digits{};

    // Shows 0 ... 999 as three cells, leading zeros blank (so 0 shows nothing at all).
    void Set(int score);
    // The three cells as shown: a digit, or a space for a blank cell.
    std::string Shown() const;
};

// Both plates and both cards of the game scene's header.
struct ScoreBoardSet
{
    engine::Image* Board1 = nullptr; // green plate, the player's
    engine::Image* Board2 = nullptr; // red plate, the computer's
    std::array<ScoreCard, 2> Cards;  // card 1 (player) is Cards[0], card 2 (computer) Cards[1]

    // Card 1 or 2 (any other number throws std::out_of_range).
    ScoreCard& Card(int number) { return Cards.at(static_cast<size_t>(number - 1)); }
    const ScoreCard& Card(int number) const { return Cards.at(static_cast<size_t>(number - 1)); }
};

class ScoreBoardFactory
{
    QUILLO_SINGLETON(ScoreBoardFactory)
  public:
    static constexpr double PLATE_WIDTH = 158;
    static constexpr double PLATE_HEIGHT = 96;

    // Builds the plates and cards into the scene's header (green plate, red plate, card 1,
    // card 2) and returns them. Every cell starts blank.
    std::unique_ptr<ScoreBoardSet> CreateScoreBoards(engine::Group& header);
    // A card of three blank cells for a colour word; its group is not parented.
    std::unique_ptr<engine::Group> CreateScoreCard(const std::string& colour, ScoreCard& card);
};
} // namespace game
