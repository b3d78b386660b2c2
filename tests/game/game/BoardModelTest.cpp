#include "BoardTestSupport.h"
#include "RandomPositions.h"

#include "game/game/BoardModel.h"

namespace
{
using namespace boardtest;

class BoardModelTest : public ModelBoardTest
{
};

// The model's tables agree with the board the factory builds: every line's id from its
// corners (in either order), the boxes beside it and the four sides of every box.
TEST_F(BoardModelTest, TablesMatchTheBoard)
{
    for (auto [across, down] : {std::pair{4, 5}, std::pair{5, 7}, std::pair{1, 1}, std::pair{3, 2}})
    {
        GameBoard& b = Make(across, down, DIFFICULTY_HARD);
        const BoardModel& model = b.Model();
        ASSERT_EQ(model.LineCount(), static_cast<int>(b.Moves.size()));
        ASSERT_EQ(model.BoxCount(), across * down);
        for (const Move* m : b.Moves)
        {
            const Corner& p = *m->mLine->mFirstCorner;
            const Corner& q = *m->mLine->mSecondCorner;
            EXPECT_EQ(model.LineBetween(p.mX, p.mY, q.mX, q.mY), m->mMoveID);
            EXPECT_EQ(model.LineBetween(q.mX, q.mY, p.mX, p.mY), m->mMoveID);
            std::vector<int> expected;
            for (auto [x, y] : BoxesBeside(b, *m->mLine))
                expected.push_back(model.BoxIndex(x, y));
            std::vector<int> beside;
            for (int box : model.BoxesBeside(m->mMoveID))
                if (box != BoardModel::NO_BOX)
                    beside.push_back(box);
            std::sort(expected.begin(), expected.end());
            std::sort(beside.begin(), beside.end());
            EXPECT_EQ(beside, expected) << "line " << m->mMoveID;
        }
        for (int x = 1; x <= across; ++x)
            for (int y = 1; y <= down; ++y)
            {
                const auto sides = BoxSides(b, x, y);
                const auto& ids = model.SidesOf(model.BoxIndex(x, y));
                for (size_t i = 0; i < 4; ++i)
                    EXPECT_EQ(ids[i], sides[i]->mMoveID) << "box " << x << ", " << y << " side " << i;
            }
    }
}

TEST_F(BoardModelTest, CornersThatAreNoLine)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    const BoardModel& model = b.Model();
    struct Case
    {
        int ax, ay, bx, by;
    };
    for (const Case& c :
         {Case{1, 1, 1, 1}, Case{1, 1, 2, 2}, Case{1, 1, 3, 1}, Case{1, 1, 1, 3}, Case{0, 1, 1, 1},
          Case{5, 6, 6, 6}, Case{5, 6, 5, 7}, Case{2, 0, 2, 1}, Case{-3, 2, -2, 2}})
        EXPECT_EQ(model.LineBetween(c.ax, c.ay, c.bx, c.by), 0)
            << c.ax << "," << c.ay << " " << c.bx << "," << c.by;
}

// Drawing counts a line once as a side of each of its boxes; a copy goes its own way and
// leaves the original as it was.
TEST_F(BoardModelTest, DrawingCountsSidesOnceAndCopiesAreIndependent)
{
    BoardModel model(4, 5);
    const int box = model.BoxIndex(2, 2);
    const auto sides = model.SidesOf(box);
    model.Draw(sides[0], 1);
    model.Draw(sides[0], 2); // drawn already: no change, not even the owner
    EXPECT_EQ(model.DrawnSides(box), 1);
    EXPECT_EQ(model.DrawnBy(sides[0]), 1);
    EXPECT_EQ(model.DrawnSides(model.BoxIndex(2, 1)), 1); // the top is the bottom of the box above
    EXPECT_EQ(model.LinesLeft(), 48);
    model.Draw(0, 1);
    model.Draw(50, 1);
    EXPECT_EQ(model.LinesLeft(), 48);

    BoardModel copy = model;
    copy.Draw(sides[1], 2);
    copy.Draw(sides[2], 2);
    EXPECT_TRUE(copy.Captures(sides[3]));
    EXPECT_FALSE(model.Captures(sides[3]));
    EXPECT_EQ(model.DrawnSides(box), 1);
    copy.Take(box, 2);
    EXPECT_FALSE(copy.Captures(sides[3])); // a held box is closed by nobody
    EXPECT_FALSE(model.IsTaken(box));
    EXPECT_EQ(copy.HeldBy(box), 2);
    EXPECT_EQ(model.LinesLeft(), 48);
    EXPECT_EQ(copy.LinesLeft(), 46);
}

// However lines and boxes change on the real board (the turn flow, a position set up by the
// driver, moves used by hand), the model says the same as the board's own objects.
TEST_F(BoardModelTest, StaysInStepWithTheBoard)
{
    const auto check = [](const GameBoard& b)
    {
        const BoardModel& model = b.Model();
        for (const Move* m : b.Moves)
            ASSERT_EQ(model.IsDrawn(m->mMoveID), m->mUsed) << m->mMoveID;
        const std::string boxes = b.BoxesString();
        for (int x = 1; x <= b.mXCount; ++x)
            for (int y = 1; y <= b.mYCount; ++y)
            {
                const int held = model.HeldBy(model.BoxIndex(x, y));
                const char c = boxes[static_cast<size_t>((y - 1) * b.mXCount + (x - 1))];
                ASSERT_EQ(held, c == '.' ? 0 : c == 'P' ? 1 : 2) << x << ", " << y;
            }
        const auto sides = DrawnSides(b);
        for (int x = 1; x <= b.mXCount; ++x)
            for (int y = 1; y <= b.mYCount; ++y)
                ASSERT_EQ(model.DrawnSides(model.BoxIndex(x, y)), sides[x - 1][y - 1]);
        ASSERT_EQ(model.LinesLeft(), b.MovesLeft());
    };
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        GameBoard& b = Make(5, 7, DIFFICULTY_HARD);
        std::mt19937 gen(seed);
        positions::PlaySafeLines(b, 20, gen);
        check(b);
        positions::PlayRandomLines(b, 100, gen);
        check(b);
    }
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    ASSERT_FALSE(
        b.ApplyPosition("PC" + std::string(7, '.') + "PC" + std::string(38, '.'), std::string(20, '.')));
    check(b);
    Draw(b, {b.MoveAt(20), b.MoveAt(21)}, 2);
    b.GameStatus->BoxCaptured(3, 3, Human());
    check(b);
}
} // namespace
