// The board's rules on their own: built and run without the engine or any display.
#include "game/game/BoardModel.h"
#include "game/core/Constants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <numeric>
#include <utility>
#include <vector>

namespace
{
using game::BoardModel;
using game::Difficulty;
using game::DIFFICULTY_EASY;
using game::DIFFICULTY_EXTREME;
using game::DIFFICULTY_HARD;
using game::DIFFICULTY_NORMAL;
using game::Seat;

// Top, bottom, left and right side of box (x, y) from its corners.
std::array<int, 4> Sides(const BoardModel& m, int x, int y)
{
    return {m.LineBetween(x, y, x + 1, y), m.LineBetween(x, y + 1, x + 1, y + 1),
            m.LineBetween(x, y, x, y + 1), m.LineBetween(x + 1, y, x + 1, y + 1)};
}

// The numbering follows the board's creation loop: corner column by corner column, each
// corner's vertical line down, then its horizontal line right; and the ids the rules name.
TEST(BoardModelTest, NumbersLinesInCreationOrder)
{
    for (auto [across, down] : {std::pair{4, 5}, std::pair{5, 7}, std::pair{1, 1}, std::pair{3, 2}})
    {
        const BoardModel m(across, down);
        ASSERT_EQ(m.LineCount(), (across + 1) * down + across * (down + 1));
        ASSERT_EQ(m.BoxCount(), across * down);
        int counter = 0;
        for (int x = 1; x <= across + 1; ++x)
            for (int y = 1; y <= down + 1; ++y)
            {
                if (y <= down)
                {
                    ++counter;
                    EXPECT_EQ(m.LineBetween(x, y, x, y + 1), counter);
                    EXPECT_EQ(m.LineBetween(x, y + 1, x, y), counter);
                }
                if (x <= across)
                {
                    ++counter;
                    EXPECT_EQ(m.LineBetween(x + 1, y, x, y), counter);
                }
            }
        EXPECT_EQ(counter, m.LineCount());
        // Each box's four sides, and each line's boxes, agree both ways.
        std::vector<std::vector<int>> beside(static_cast<size_t>(m.LineCount() + 1));
        for (int x = 1; x <= across; ++x)
            for (int y = 1; y <= down; ++y)
            {
                EXPECT_EQ(m.SidesOf(m.BoxIndex(x, y)), Sides(m, x, y));
                for (int id : Sides(m, x, y))
                    beside[static_cast<size_t>(id)].push_back(m.BoxIndex(x, y));
            }
        for (int id = 1; id <= m.LineCount(); ++id)
        {
            std::vector<int> got;
            for (int box : m.BoxesBeside(id))
                if (box != BoardModel::NO_BOX)
                    got.push_back(box);
            EXPECT_EQ(got, beside[static_cast<size_t>(id)]) << "line " << id;
        }
    }
    const BoardModel small(4, 5), large(5, 7);
    EXPECT_EQ(small.LineBetween(1, 1, 2, 1), 2);
    EXPECT_EQ(small.LineBetween(1, 6, 2, 6), 11);
    EXPECT_EQ(small.LineBetween(4, 6, 5, 6), 44);
    EXPECT_EQ(small.LineBetween(5, 5, 5, 6), 49);
    EXPECT_EQ(large.LineBetween(1, 8, 2, 8), 15);
    EXPECT_EQ(large.LineBetween(5, 8, 6, 8), 75);
    EXPECT_EQ(large.LineBetween(6, 1, 6, 2), 76);
}

TEST(BoardModelTest, CornersThatAreNoLine)
{
    const BoardModel m(4, 5);
    struct Case
    {
        int ax, ay, bx, by;
    };
    for (const Case& c :
         {Case{1, 1, 1, 1}, Case{1, 1, 2, 2}, Case{1, 1, 3, 1}, Case{1, 1, 1, 3}, Case{0, 1, 1, 1},
          Case{5, 6, 6, 6}, Case{5, 6, 5, 7}, Case{2, 0, 2, 1}, Case{-3, 2, -2, 2}})
        EXPECT_EQ(m.LineBetween(c.ax, c.ay, c.bx, c.by), 0)
            << c.ax << "," << c.ay << " " << c.bx << "," << c.by;
    const BoardModel none(0, 3);
    EXPECT_EQ(none.LineCount(), 0);
    EXPECT_EQ(none.ChooseLine(DIFFICULTY_HARD, nullptr, nullptr), 0);
}

// Drawing counts a line once as a side of each of its boxes; a copy goes its own way and
// leaves the original as it was.
TEST(BoardModelTest, DrawingCountsSidesOnceAndCopiesAreIndependent)
{
    BoardModel model(4, 5);
    const int box = model.BoxIndex(2, 2);
    const auto sides = model.SidesOf(box);
    model.Draw(sides[0], Seat::Player);
    model.Draw(sides[0], Seat::Computer); // drawn already: no change, not even the owner
    EXPECT_EQ(model.DrawnSides(box), 1);
    EXPECT_EQ(model.DrawnBy(sides[0]), Seat::Player);
    EXPECT_EQ(model.DrawnSides(model.BoxIndex(2, 1)), 1); // the top is the bottom of the box above
    EXPECT_EQ(model.LinesLeft(), 48);
    model.Draw(0, Seat::Player);
    model.Draw(50, Seat::Player);
    EXPECT_EQ(model.LinesLeft(), 48);

    BoardModel copy = model;
    copy.Draw(sides[1], Seat::Computer);
    copy.Draw(sides[2], Seat::Computer);
    EXPECT_TRUE(copy.Captures(sides[3]));
    EXPECT_FALSE(model.Captures(sides[3]));
    EXPECT_EQ(model.DrawnSides(box), 1);
    copy.Take(box, Seat::Computer);
    EXPECT_FALSE(copy.Captures(sides[3])); // a held box is closed by nobody
    EXPECT_FALSE(model.IsTaken(box));
    EXPECT_EQ(copy.HeldBy(box), Seat::Computer);
    EXPECT_EQ(copy.LinesLeft(), 46);
    copy.SwitchTurn();
    EXPECT_EQ(copy.Turn(), Seat::Computer);
    EXPECT_EQ(model.Turn(), Seat::Player);
}

// A move that closes nothing passes the turn; a capture (one box or two) credits the mover and
// keeps the turn; a stack of two gives two moves without a capture.
TEST(BoardModelTest, UsingALineAppliesTheCaptureRuleAndCountsTheTurn)
{
    BoardModel m(4, 5);
    const auto left = Sides(m, 2, 2), right = Sides(m, 3, 2);
    const int shared = left[3];
    ASSERT_EQ(shared, right[2]);

    BoardModel::Outcome o = m.UseLine(left[0]);
    EXPECT_EQ(o.mover, Seat::Player);
    EXPECT_FALSE(o.Captured());
    EXPECT_TRUE(o.passes);
    EXPECT_EQ(m.TurnsStack(Seat::Player), 0);
    EXPECT_EQ(m.Turn(), Seat::Player); // handed over by SwitchTurn, not by the move
    m.SwitchTurn();
    m.SetTurnsStack(Seat::Computer, 2);
    o = m.UseLine(left[1]);
    EXPECT_EQ(o.mover, Seat::Computer);
    EXPECT_FALSE(o.passes);
    EXPECT_EQ(m.TurnsStack(Seat::Computer), 1);
    o = m.UseLine(right[0]);
    EXPECT_TRUE(o.passes);
    m.SwitchTurn();
    // A stack of 0 counts as 1: each of these passes the turn at once.
    for (int id : {left[2], right[1], right[3]})
    {
        o = m.UseLine(id);
        EXPECT_FALSE(o.Captured()) << id;
        EXPECT_TRUE(o.passes) << id;
        m.SwitchTurn();
    }
    ASSERT_EQ(m.Turn(), Seat::Computer);

    o = m.UseLine(shared); // closes both boxes
    EXPECT_TRUE(o.Captured());
    EXPECT_FALSE(o.passes);
    EXPECT_EQ(o.captured, (std::array<int, 2>{m.BoxIndex(2, 2), m.BoxIndex(3, 2)}));
    EXPECT_EQ(m.HeldBy(m.BoxIndex(2, 2)), Seat::Computer);
    EXPECT_EQ(m.HeldBy(m.BoxIndex(3, 2)), Seat::Computer);
    EXPECT_EQ(m.Turn(), Seat::Computer);

    const BoardModel before = m;
    o = m.UseLine(shared); // drawn already
    EXPECT_EQ(o.mover, Seat::Nobody);
    EXPECT_EQ(m.LinesLeft(), before.LinesLeft());
    EXPECT_EQ(m.UseLine(0).mover, Seat::Nobody);
}

// A box held already is credited to nobody again, even when its last side is drawn.
TEST(BoardModelTest, AHeldBoxIsNotCapturedAgain)
{
    BoardModel m(4, 5);
    const auto sides = Sides(m, 1, 1);
    m.Draw(sides[0], Seat::Player);
    m.Draw(sides[1], Seat::Player);
    m.Draw(sides[2], Seat::Player);
    m.Take(m.BoxIndex(1, 1), Seat::Computer);
    const BoardModel::Outcome o = m.UseLine(sides[3]);
    EXPECT_FALSE(o.Captured());
    EXPECT_EQ(m.HeldBy(m.BoxIndex(1, 1)), Seat::Computer);
}

class ChooseLineTest : public testing::Test
{
  protected:
    // Answers from a script and records each range asked for.
    BoardModel::RandomInt Script(std::deque<int> answers)
    {
        return [this, answers](int lo, int hi) mutable
        {
            draws.emplace_back(lo, hi);
            EXPECT_FALSE(answers.empty()) << "unexpected draw";
            const int v = answers.empty() ? lo : answers.front();
            if (!answers.empty())
                answers.pop_front();
            return v;
        };
    }
    BoardModel::SearchOrder Order(std::vector<int> order)
    {
        return [this, order](int n)
        {
            ++searches;
            EXPECT_EQ(static_cast<int>(order.size()), n);
            return order;
        };
    }
    BoardModel::SearchOrder NoSearch()
    {
        return [](int n)
        {
            ADD_FAILURE() << "searched for a safe line";
            return std::vector<int>(static_cast<size_t>(n), 1);
        };
    }
    static std::vector<int> Ascending(int n)
    {
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 1);
        return order;
    }

    std::vector<std::pair<int, int>> draws;
    int searches = 0;
};

// Box (1, 1) open on its right (line 12), boxes (3, 3) and (4, 3) open only on the line
// between them (38): both captures have the same chance at every difficulty but Easy, which
// takes any line.
TEST_F(ChooseLineTest, CapturesFirstWithEqualChance)
{
    BoardModel m(4, 5);
    const auto a = Sides(m, 1, 1), b = Sides(m, 3, 3), c = Sides(m, 4, 3);
    for (int id : {a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[3]})
        m.Draw(id, Seat::Player);
    ASSERT_EQ(a[3], 12);
    ASSERT_EQ(b[3], 38);
    for (Difficulty difficulty : {DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_EXTREME})
    {
        EXPECT_EQ(m.ChooseLine(difficulty, Script({1}), NoSearch()), 12);
        EXPECT_EQ(m.ChooseLine(difficulty, Script({2}), NoSearch()), 38);
    }
    EXPECT_EQ(draws, (std::vector<std::pair<int, int>>(6, {1, 2})));
    draws.clear();
    EXPECT_EQ(m.ChooseLine(DIFFICULTY_EASY, Script({1}), NoSearch()), 3); // lines 1, 2 and 4 are drawn
    EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{1, 40}}));
}

// With no capture: Normal any line without a search; Hard the first line of the order that
// hands nothing over, skipping drawn ones; with no such line, any line.
TEST_F(ChooseLineTest, SafeLineInSearchOrderOrAnyLine)
{
    BoardModel m(4, 5);
    const auto sides = Sides(m, 2, 2);
    m.Draw(sides[0], Seat::Player);
    m.Draw(sides[2], Seat::Player);
    EXPECT_EQ(m.ChooseLine(DIFFICULTY_NORMAL, Script({5}), NoSearch()), 5); // lines 14 and 15 are drawn
    std::vector<int> order = {sides[1], sides[3], sides[0], 49, 1};
    for (int id : Ascending(49))
        if (std::find(order.begin(), order.end(), id) == order.end())
            order.push_back(id);
    draws.clear();
    EXPECT_EQ(m.ChooseLine(DIFFICULTY_HARD, Script({}), Order(order)), 49);
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(searches, 1);

    BoardModel none(4, 5); // every box with its top and bottom: each vertical line hands one over
    for (int x = 1; x <= 4; ++x)
        for (int y = 1; y <= 6; ++y)
            none.Draw(none.LineBetween(x, y, x + 1, y), Seat::Player);
    EXPECT_EQ(none.ChooseLine(DIFFICULTY_EXTREME, Script({25}), Order(Ascending(49))), 49);
    EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{1, 25}}));
}

TEST_F(ChooseLineTest, NothingOnAFullBoard)
{
    BoardModel m(4, 5);
    for (int id = 1; id <= m.LineCount(); ++id)
        m.Draw(id, Seat::Computer);
    for (Difficulty difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD})
        EXPECT_EQ(m.ChooseLine(difficulty, Script({}), NoSearch()), 0);
}
} // namespace
