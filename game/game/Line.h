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
    // "Vertical" when both corners are in one column, otherwise "Horizontal".
    Line(Corner* first, Corner* second, GameBoard* board)
        : mFirstCorner(first), mSecondCorner(second),
          Align(first->mX == second->mX ? LineAlign::Vertical : LineAlign::Horizontal), mGameBoard(board)
    {
    }

    // The upper corner first for a vertical line, the left one for a horizontal line.
    Corner* const mFirstCorner;
    Corner* const mSecondCorner;
    const LineAlign Align;
    GameBoard* const mGameBoard;
    // The board's real move of this line; set once by SetMove.
    Move* GetMove() const { return mMove; }

    // Presentation, all in the board's layers and null until shown.
    engine::Image* HoverDisplay() const { return mHoverDisplay; }   // Layer2, while the human presses it
    engine::Image* HighlightLine() const { return mHighlightLine; } // Layer2, while the computer shows it
    engine::Rect* TouchArea() const { return mTouchArea; }          // Layer3, for renderable moves only
    engine::Image* DrawnLine() const { return mDrawnLine; }         // Layer1, once the move is used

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

  private:
    Move* mMove = nullptr;
    engine::Image* mHoverDisplay = nullptr;
    engine::Image* mHighlightLine = nullptr;
    engine::Rect* mTouchArea = nullptr;
    engine::Image* mDrawnLine = nullptr;
};
} // namespace game
