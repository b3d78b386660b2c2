#include "game/game/BoardModel.h"

#include "game/core/Constants.h"

#include <algorithm>
#include <utility>

namespace game
{
namespace
{
// The ids of the vertical line below and the horizontal line right of each corner.
struct LineIds
{
    int columns = 0, rows = 0;             // corner counts
    std::vector<int> vertical, horizontal; // by (x - 1) * rows + (y - 1); 0 where there is none

    int At(const std::vector<int>& table, int x, int y) const
    {
        return table[static_cast<std::size_t>((x - 1) * rows + (y - 1))];
    }
};

LineIds Number(int across, int down)
{
    LineIds ids;
    ids.columns = across + 1;
    ids.rows = down + 1;
    const auto size = static_cast<std::size_t>(ids.columns * ids.rows);
    ids.vertical.assign(size, 0);
    ids.horizontal.assign(size, 0);
    // The one numbering of the board: one counter over the corner columns, each corner's
    // vertical line first, then its horizontal one.
    int counter = 0;
    for (int x = 1; x <= ids.columns; ++x)
        for (int y = 1; y <= ids.rows; ++y)
        {
            const auto at = static_cast<std::size_t>((x - 1) * ids.rows + (y - 1));
            if (y < ids.rows)
                ids.vertical[at] = ++counter;
            if (x < ids.columns)
                ids.horizontal[at] = ++counter;
        }
    return ids;
}
} // namespace

BoardModel::BoardModel(int across, int down) : mXCount(across), mYCount(down)
{
    if (across < 1 || down < 1)
    {
        mXCount = mYCount = 0;
        mTables = std::make_shared<Tables>();
        return;
    }
    const LineIds ids = Number(across, down);
    auto tables = std::make_shared<Tables>();
    const int lines = (across + 1) * down + across * (down + 1);
    tables->boxesBeside.assign(static_cast<std::size_t>(lines), {NO_BOX, NO_BOX});
    tables->sides.resize(static_cast<std::size_t>(across * down));
    tables->ends.resize(static_cast<std::size_t>(lines));
    for (int x = 1; x <= ids.columns; ++x)
        for (int y = 1; y <= ids.rows; ++y)
        {
            if (const int v = ids.At(ids.vertical, x, y))
                tables->ends[Slot(v)] = {x, y, true};
            if (const int h = ids.At(ids.horizontal, x, y))
                tables->ends[Slot(h)] = {x, y, false};
        }
    for (int x = 1; x <= across; ++x)
        for (int y = 1; y <= down; ++y)
        {
            const int box = BoxIndex(x, y);
            const std::array<int, 4> sides = {ids.At(ids.horizontal, x, y), ids.At(ids.horizontal, x, y + 1),
                                              ids.At(ids.vertical, x, y), ids.At(ids.vertical, x + 1, y)};
            tables->sides[static_cast<std::size_t>(box)] = sides;
            for (int id : sides)
            {
                auto& beside = tables->boxesBeside[Slot(id)];
                beside[beside[0] == NO_BOX ? 0 : 1] = box;
            }
        }
    mTables = std::move(tables);
    mDrawnBy.assign(static_cast<std::size_t>(lines), Seat::Nobody);
    mDrawnSides.assign(static_cast<std::size_t>(across * down), 0);
    mHeldBy.assign(static_cast<std::size_t>(across * down), Seat::Nobody);
    mLinesLeft = lines;
}

int BoardModel::LineBetween(int ax, int ay, int bx, int by) const
{
    const int columns = mXCount + 1, rows = mYCount + 1;
    const auto on = [&](int x, int y) { return x >= 1 && x <= columns && y >= 1 && y <= rows; };
    if (!on(ax, ay) || !on(bx, by))
        return 0;
    if (ax > bx || ay > by)
    {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    // The ids follow from the numbering (see Number): in corner column x (below the last) ids
    // start after (x - 1) * (2 * rows - 1); the vertical line below corner y is base + 2y - 1,
    // the horizontal line right of it base + 2y, or base + 2 * rows - 1 on the last row. The
    // last column has only vertical lines, base + y.
    const int base = (ax - 1) * (2 * rows - 1);
    if (ax == bx && by == ay + 1)
        return ax < columns ? base + 2 * ay - 1 : base + ay;
    if (ay == by && bx == ax + 1)
        return ay < rows ? base + 2 * ay : base + 2 * rows - 1;
    return 0;
}

int BoardModel::Score(Seat seat) const
{
    return static_cast<int>(std::count(mHeldBy.begin(), mHeldBy.end(), seat));
}

void BoardModel::Draw(int id, Seat seat)
{
    if (id < 1 || id > LineCount() || IsDrawn(id))
        return;
    // A line drawn for nobody in particular still counts as drawn.
    mDrawnBy[Slot(id)] = seat == Seat::Nobody ? Seat::Neither : seat;
    --mLinesLeft;
    for (int box : BoxesBeside(id))
        if (box != NO_BOX)
            ++mDrawnSides[static_cast<std::size_t>(box)];
}

void BoardModel::Take(int box, Seat seat)
{
    if (box < 0 || box >= BoxCount())
        return;
    mHeldBy[static_cast<std::size_t>(box)] = seat == Seat::Nobody ? Seat::Neither : seat;
}

BoardModel::Outcome BoardModel::UseLine(int id)
{
    Outcome outcome;
    if (id < 1 || id > LineCount() || IsDrawn(id))
        return outcome;
    outcome.mover = mTurn;
    Draw(id, mTurn);
    int credited = 0;
    for (int box : BoxesBeside(id))
        if (box != NO_BOX && !IsTaken(box) && DrawnSides(box) == 4)
        {
            Take(box, mTurn);
            outcome.captured[static_cast<std::size_t>(credited++)] = box;
        }
    if (!outcome.Captured())
    {
        int& stack = mTurnsStack[Index(mTurn)];
        if (stack <= 0)
            stack = 1;
        --stack;
        outcome.passes = stack == 0;
    }
    return outcome;
}

int BoardModel::ChooseLine(Difficulty difficulty, const RandomInt& random, const SearchOrder& order) const
{
    const int n = LineCount();
    if (mLinesLeft == 0)
        return 0;
    // The undrawn lines in id order: the list every random choice but the capture one picks from.
    const auto anyLine = [&]
    {
        int k = random(1, mLinesLeft);
        for (int id = 1; id <= n; ++id)
            if (!IsDrawn(id) && --k == 0)
                return id;
        return 0; // a generator that answers outside its range
    };
    if (difficulty == DIFFICULTY_EASY)
        return anyLine();

    // A box with three sides is closed by its one undrawn side and by no other line, so each
    // line's own boxes tell whether it captures.
    std::vector<int> capturing;
    for (int id = 1; id <= n; ++id)
        if (!IsDrawn(id) && Captures(id))
            capturing.push_back(id);
    if (!capturing.empty())
    {
        const int k = random(1, static_cast<int>(capturing.size()));
        return k >= 1 && k <= static_cast<int>(capturing.size()) ? capturing[static_cast<std::size_t>(k - 1)]
                                                                 : 0;
    }
    if (difficulty == DIFFICULTY_NORMAL)
        return anyLine();

    // No box has three sides, so a line hands a box over exactly when a box beside it has
    // two: the opponent's reply then closes it, and no other reply closes anything.
    for (int id : order(n))
        if (id >= 1 && id <= n && !IsDrawn(id) && !HandsOverABox(id))
            return id;
    return anyLine();
}
} // namespace game
