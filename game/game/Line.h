#pragma once

#include "game/game/Corner.h"
#include "game/game/Forward.h"

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"

namespace engine
{
class Image;
class Rect;
} // namespace engine

namespace game
{
enum class LineAlign
{
    Vertical,
    Horizontal,
};

// "Vertical" or "Horizontal": the word that the line images' file names carry.
const char* AlignName(LineAlign align);

// The segment between two neighbouring corners, and everything drawn for it.
struct Line
{
    // The upper corner first for a vertical line, the left one for a horizontal line.
    Corner* mFirstCorner = nullptr;
    Corner* mSecondCorner = nullptr;
    LineAlign Align = LineAlign::Horizontal;
    GameBoard* mGameBoard = nullptr;
    Move* mMove = nullptr; // the board's real move; set once by SetMove

    // Presentation, all in the board's layers and null until shown.
    engine::Image* mHoverDisplay = nullptr;  // Layer2, while the human presses the line
    engine::Image* mHighlightLine = nullptr; // Layer2, while the computer shows its choice
    engine::Rect* mTouchArea = nullptr;      // Layer3, for renderable moves only
    engine::Image* mDrawnLine = nullptr;     // Layer1, once the move is used

    void SetMove(Move* move);
    // Inline: the capture test asks this for every side it looks up.
    bool IsBetweenCorners(const Corner& a, const Corner& b) const
    {
        return (mFirstCorner->Compare(a) && mSecondCorner->Compare(b)) ||
               (mFirstCorner->Compare(b) && mSecondCorner->Compare(a));
    }

    void RegisterTouchArea();
    // Touch handler of the line's area: a used line lets every phase through to what lies
    // below; an unused one takes every phase.
    bool OnTouched(const engine::TouchEvent& event);
    void OnHoverIn();
    void OnHoverOut();
    void OnHighlight();
    void OnRemoveHighlight();
    // Draws the line in the colour of `user` (its mName picks the image).
    void Render(const Player& user);
    bool IsGameActive() const;

    // Centre of the touch area in board units.
    engine::Point TouchAreaCentre() const;
};
} // namespace game
