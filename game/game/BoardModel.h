#pragma once

#include "game/core/Constants.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace game
{
// Who a line or a box belongs to, and whose turn it is: the human or the computer; nobody for
// an undrawn line or an open box; neither for a line drawn for no player in particular (a
// position set up by a test).
enum class Seat : std::int8_t
{
    Neither = -1,
    Nobody = 0,
    Player = 1,
    Computer = 2,
};

// The other player's seat; Nobody and Neither have no other.
constexpr Seat Other(Seat seat)
{
    return seat == Seat::Player ? Seat::Computer : seat == Seat::Computer ? Seat::Player : seat;
}

// The rules of one board as a value: which lines are drawn and which boxes are held, whose
// turn it is, the capture rule and the computer's choice, with the tables that answer each
// question of the rule and the choice in constant time. Trying a move is copying the model.
// It is the only record of the board, and its numbering the only one: lines are numbered
// 1 ... LineCount() corner column by corner column, each corner's vertical line down, then its
// horizontal line to the right (the board makes its lines in this order, from EndsOf); boxes
// are indexed from 0, box (x, y) at BoxIndex(x, y). Plain data: no display, no engine; a copy
// shares the fixed tables and owns its drawn lines and taken boxes. The board's lines, moves
// and boxes are views that ask it.
class BoardModel
{
  public:
    static constexpr int NO_BOX = -1;

    // Where line `id` lies: its first corner (the upper one of a vertical line, the left one
    // of a horizontal line) and its direction.
    struct LineEnds
    {
        int x = 0, y = 0; // corner column and row, from 1
        bool vertical = false;
    };

    // The chance the computer's choice draws on: a uniform integer in [lo, hi] and the search
    // order over n lines (a permutation of 1 ... n).
    using RandomInt = std::function<int(int lo, int hi)>;
    using SearchOrder = std::function<std::vector<int>(int n)>;

    BoardModel() = default;
    // A board of `across` x `down` boxes with nothing drawn.
    BoardModel(int across, int down);

    int XCount() const { return mXCount; }
    int YCount() const { return mYCount; }
    int LineCount() const { return static_cast<int>(mDrawnBy.size()); }
    bool HasLine(int id) const { return id >= 1 && id <= LineCount(); }
    // Whether corner column x, row y (both from 1) is on this board.
    bool HasCorner(int x, int y) const { return x >= 1 && x <= mXCount + 1 && y >= 1 && y <= mYCount + 1; }
    int BoxCount() const { return static_cast<int>(mHeldBy.size()); }
    int BoxIndex(int x, int y) const { return (x - 1) * mYCount + (y - 1); }
    int BoxX(int box) const { return box / mYCount + 1; }
    int BoxY(int box) const { return box % mYCount + 1; }

    // The line joining corners (ax, ay) and (bx, by), in either order; 0 when they are not
    // neighbouring corners of this board.
    int LineBetween(int ax, int ay, int bx, int by) const;
    const LineEnds& EndsOf(int id) const { return mTables->ends[Slot(id)]; }
    // The one or two boxes beside line `id`; the second is NO_BOX for a line on the edge.
    const std::array<int, 2>& BoxesBeside(int id) const { return mTables->boxesBeside[Slot(id)]; }
    // The four lines around a box: top, bottom, left, right.
    const std::array<int, 4>& SidesOf(int box) const { return mTables->sides[static_cast<std::size_t>(box)]; }

    bool IsDrawn(int id) const { return mDrawnBy[Slot(id)] != Seat::Nobody; }
    // Nobody for an undrawn line.
    Seat DrawnBy(int id) const { return mDrawnBy[Slot(id)]; }
    int DrawnSides(int box) const { return mDrawnSides[static_cast<std::size_t>(box)]; }
    bool IsTaken(int box) const { return mHeldBy[static_cast<std::size_t>(box)] != Seat::Nobody; }
    Seat HeldBy(int box) const { return mHeldBy[static_cast<std::size_t>(box)]; }
    int LinesLeft() const { return mLinesLeft; }
    // The boxes `seat` holds.
    int Score(Seat seat) const;

    // Draws line `id` for `seat` (Nobody counts as Neither) and counts it as a side of its
    // boxes. A line is drawn once: drawing it again changes nothing.
    void Draw(int id, Seat seat);
    // Box `box` is held by `seat` from now on.
    void Take(int box, Seat seat);

    // Whose turn it is: the human, who starts, or the computer.
    Seat Turn() const { return mTurn; }
    // The other player has the turn.
    void SwitchTurn() { mTurn = Other(mTurn); }
    // How many moves without a capture `seat` still makes in the current turn.
    int TurnsStack(Seat seat) const { return mTurnsStack[Index(seat)]; }
    void SetTurnsStack(Seat seat, int moves) { mTurnsStack[Index(seat)] = moves; }

    // What using a line did: who moved, the boxes it closed (none, one or two) and whether the
    // turn now passes to the other player.
    struct Outcome
    {
        Seat mover = Seat::Nobody;
        std::array<int, 2> captured{NO_BOX, NO_BOX};
        bool passes = false;

        bool Captured() const { return captured[0] != NO_BOX; }
    };
    // Uses the undrawn line `id` for the player in turn: draws it, credits the mover with each
    // box beside it that now has four sides and nobody holds, and counts the turn on. A move
    // that closes nothing lowers the mover's TurnsStack (read as 1 when it is 0 or less) and
    // passes the turn when it reaches 0; a capture leaves it as it is. The turn itself is
    // handed over by SwitchTurn. A drawn or unknown line changes nothing.
    Outcome UseLine(int id);

    // Whether drawing the undrawn line `id` now closes a box that nobody holds.
    bool Captures(int id) const { return BesideOpenBoxWith(id, 3); }
    // Whether, with no capture anywhere on the board, drawing line `id` lets the opponent
    // close a box next: one of its boxes is open and has two sides already.
    bool HandsOverABox(int id) const { return BesideOpenBoxWith(id, 2); }

    // The computer's choice at `difficulty` for the board as it is: the id of the line to draw,
    // or 0 when every line is drawn. Easy draws any line; Normal a capturing line when there
    // is one, otherwise any line; Hard and Extreme otherwise the first line of the search
    // order that hands nothing over, and any line when there is none. Each random choice is
    // one draw of `random` over the list it picks from, and the search order is asked for
    // only when a safe line is looked for.
    int ChooseLine(Difficulty difficulty, const RandomInt& random, const SearchOrder& order) const;

  private:
    struct Tables
    {
        std::vector<std::array<int, 2>> boxesBeside; // by line id - 1
        std::vector<std::array<int, 4>> sides;       // by box index
        std::vector<LineEnds> ends;                  // by line id - 1
    };

    static std::size_t Slot(int id) { return static_cast<std::size_t>(id - 1); }
    static std::size_t Index(Seat seat) { return seat == Seat::Computer ? 1 : 0; }
    bool BesideOpenBoxWith(int id, int sides) const
    {
        for (int box : BoxesBeside(id))
            if (box != NO_BOX && !IsTaken(box) && DrawnSides(box) == sides)
                return true;
        return false;
    }

    int mXCount = 0;
    int mYCount = 0;
    std::shared_ptr<const Tables> mTables;
    std::vector<Seat> mDrawnBy;           // by line id - 1
    std::vector<std::int8_t> mDrawnSides; // by box index
    std::vector<Seat> mHeldBy;            // by box index
    int mLinesLeft = 0;
    Seat mTurn = Seat::Player;
    std::array<int, 2> mTurnsStack{1, 1}; // the human's, the computer's
};
} // namespace game
