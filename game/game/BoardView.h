#pragma once

#include "engine/core/Geometry.h"
#include "engine/display/Group.h"
#include "engine/input/Touch.h"

#include <optional>
#include <vector>

namespace engine
{
class Image;
class Rect;
} // namespace engine

namespace game
{
class GameBoard;

// The board on the screen: a display group owned by the game scene that draws its board's
// model and reports the line the human chooses to the board (GameBoard::UseMove). It keeps
// nothing of the rules: what is drawn follows the model whenever Refresh runs, which the
// board's MatchEvents listener does on every OnBoardChanged.
//
// Children: Layer1 (drawn lines, then boxes), Layer2 (the hover line and the computer's
// highlight) and Layer3 (dots, then touch areas in move-id order). The view scales itself to
// fit its container, centres the grid of corners in it and watches the container's touches.
// Made, it attaches its board (GameBoard::Attach), so the board's clocks and the computer's
// steps end when the view is removed. It holds the board by reference and must be off the
// stage by the time the board is destroyed.
class BoardView : public engine::Group
{
  public:
    // The view of `board` in `container`, which must be placed already; the view goes into
    // the container's parent, above it.
    BoardView(GameBoard& board, engine::DisplayObject& container);
    ~BoardView() override;

    GameBoard& Board() const { return mBoard; }
    engine::Group* Layer1() const { return mLayer1; }
    engine::Group* Layer2() const { return mLayer2; }
    engine::Group* Layer3() const { return mLayer3; }

    // Presentation, null until shown. The dot of corner (x, y); the touch area of line `id`;
    // its drawn line; the hover line while the human presses it; the computer's highlight; the
    // image of box index `box` (BoardModel's numbering) once held.
    engine::Image* Dot(int x, int y) const;
    engine::Rect* TouchArea(int id) const;
    engine::Image* DrawnLine(int id) const;
    engine::Image* HoverDisplay(int id) const;
    engine::Image* HighlightLine(int id) const;
    engine::Image* BoxDisplay(int box) const;

    // The line whose hover is shown, if any.
    std::optional<int> HoveredMoveId() const
    {
        return mHoveredMove ? std::optional<int>(mHoveredMove) : std::nullopt;
    }
    // Centre of line `id`'s touch area in content units; none for an unknown id.
    std::optional<engine::Point> LineTouchCentre(int id) const;

    // Draws the lines and boxes the model has and the view does not yet, and shows the
    // computer's highlight where the board has it (and only there).
    void Refresh();

    // The human's press and release on line `id`: a press shows the line's hover (on the
    // human's turn only), a release on the pressed line uses it.
    void OnMoveHovered(int id);
    void OnMoveTouched(int id);
    // Every phase of a touch on the container clears the hover, interactive or not.
    bool BoardTouchedOutside(const engine::TouchEvent& event);

  private:
    // Touch handler of a line's area: a used line lets every phase through to what lies
    // below; an unused one takes every phase.
    bool OnLineTouched(int id, const engine::TouchEvent& event);
    void HoverOut();
    void FitIntoContainer(const engine::DisplayObject& container);

    GameBoard& mBoard;
    engine::Group* mLayer1 = nullptr;
    engine::Group* mLayer2 = nullptr;
    engine::Group* mLayer3 = nullptr;
    std::vector<engine::Image*> mDots;  // by (x - 1) * corner rows + (y - 1)
    std::vector<engine::Rect*> mAreas;  // by line id - 1
    std::vector<engine::Image*> mLines; // by line id - 1
    std::vector<engine::Image*> mBoxes; // by box index
    std::vector<bool> mBoxSeen;         // by box index: handled by Refresh once held
    int mHoveredMove = 0;               // 0 while no hover is shown
    engine::Image* mHoverDisplay = nullptr;
    // The computer's highlight, on the line the board names (GameBoard::HighlightedMoveID).
    engine::Image* mHighlightDisplay = nullptr;
};
} // namespace game
