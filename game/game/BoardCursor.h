#pragma once

#include "engine/display/ObjectRef.h"

#include <optional>

namespace engine
{
class Group;
class Image;
} // namespace engine

namespace game
{
class BoardModel;
class BoardView;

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
//
// The view and the group belong to the display tree; the cursor holds both weakly, and once
// the view is gone it neither moves nor presses.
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
    // The move id of the line nearest the board's centre (the lowest id among equals); 0 once
    // the view is gone.
    int CentreMoveId() const;

  private:
    struct Slot
    {
        int row = 0; // 0 ... 2 * mYCount: even rows horizontal, odd rows vertical
        int col = 0;
    };
    static Slot SlotOf(const BoardModel& model, int moveId);
    static int MoveIdAt(const BoardModel& model, Slot slot);
    static int RowLength(const BoardModel& model, int row);
    // Midpoint of a slot's line across the board, in segments (a vertical line at its column,
    // a horizontal one half a segment right of its first dot).
    static double MidColumn(Slot slot);
    void Show(const BoardModel& model, int moveId);

    engine::ObjectRef<BoardView> mView;
    engine::ObjectRef<engine::Group> mGroup;
    engine::ObjectRef<engine::Image> mDisplay;
    int mMoveId = 0;        // 0 while hidden
    double mGoalColumn = 0; // segments
};
} // namespace game
