#pragma once

#include "game/game/Forward.h"

#include <optional>

namespace engine
{
class Group;
class Image;
} // namespace engine

namespace game
{
enum class CursorStep
{
    Left,
    Right,
    Up,
    Down,
};

// The keyboard's cursor on a board: one line at a time, shown with the hover line's image in
// a group of its own above the board, so the board's layers and its hover stay as touches
// leave them. The lines form rows from top to bottom: a row of horizontal lines along each
// row of dots and a row of vertical lines between two rows of dots. Left and Right move
// along a row; Up and Down go to the neighbouring row, to the line nearest the column the
// cursor last moved to sideways (as a text editor keeps its column). The first step only
// shows the cursor, on the line nearest the board's centre.
//
// Press draws the line under the cursor exactly as a touch does: a press and a release on
// that line (BoardView::OnMoveHovered, then OnMoveTouched), so a drawn line, the computer's
// turn or a board that is not interactive make it do nothing.
class BoardCursor
{
  public:
    // Puts the cursor's group into `parent`, on top, over the board's view (which must
    // already be fitted into its container).
    BoardCursor(BoardView& view, engine::Group& parent);
    ~BoardCursor();
    BoardCursor(const BoardCursor&) = delete;
    BoardCursor& operator=(const BoardCursor&) = delete;

    void Step(CursorStep step);
    // Returns whether the cursor was shown (and so a press was made on its line).
    bool Press();

    bool IsShown() const { return mMoveId != 0; }
    // The move id of the line under the cursor, once shown.
    std::optional<int> MoveId() const;
    // The move id of the line nearest the board's centre (the lowest id among equals).
    int CentreMoveId() const;

  private:
    struct Slot
    {
        int row = 0; // 0 ... 2 * mYCount: even rows horizontal, odd rows vertical
        int col = 0;
    };
    Slot SlotOf(int moveId) const;
    int MoveIdAt(Slot slot) const;
    int RowLength(int row) const;
    // Midpoint of a slot's line across the board, in segments (a vertical line at its column,
    // a horizontal one half a segment right of its first dot).
    static double MidColumn(Slot slot);
    void Show(int moveId);

    BoardView& mView;
    GameBoard& mBoard;
    engine::Group* mGroup = nullptr;
    engine::Image* mDisplay = nullptr;
    int mMoveId = 0;        // 0 while hidden
    double mGoalColumn = 0; // segments
};
} // namespace game
