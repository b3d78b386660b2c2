#include "BoardTestSupport.h"

namespace
{
using namespace boardtest;

class CaptureTest : public ModelBoardTest
{
  protected:
    // The human uses line `id` through the turn flow; true when it captured.
    bool UseAndTest(int id)
    {
        const int before = board->Model().Score(Seat::Player);
        board->UseMove(id);
        return board->Model().Score(Seat::Player) > before;
    }
};

// A line on an edge of the board has one box beside it. With that box's other three sides
// drawn it captures exactly that box; with one of them open it captures nothing (and looks up
// nothing beyond the edge).
TEST_F(CaptureTest, EdgeLinesTestOnlyTheirInnerBox)
{
    struct Edge
    {
        const char* name;
        int ax, ay, bx, by; // the edge line
        int boxX, boxY;     // its inner box
    };
    const Edge edges[] = {
        {"left", 1, 3, 1, 4, 1, 3},
        {"right", 5, 2, 5, 3, 4, 2},
        {"top", 2, 1, 3, 1, 2, 1},
        {"bottom", 3, 6, 4, 6, 3, 5},
    };
    for (const Edge& e : edges)
    {
        for (bool closed : {false, true})
        {
            GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
            const int edge = MoveBetween(b, e.ax, e.ay, e.bx, e.by);
            std::vector<int> others;
            for (int side : BoxSides(b, e.boxX, e.boxY))
                if (side != edge)
                    others.push_back(side);
            ASSERT_EQ(others.size(), 3u) << e.name;
            // An open box keeps its first other side undrawn.
            for (size_t i = closed ? 0 : 1; i < others.size(); ++i)
                b.DrawLine(others[i], Seat::Player);
            EXPECT_EQ(UseAndTest(edge), closed) << e.name;
            EXPECT_EQ(BoxesString(b).find_first_not_of('.') != std::string::npos, closed) << e.name;
            EXPECT_EQ(Box(b.Model(), b.Model().BoxIndex(e.boxX, e.boxY)).IsCaptured(), closed) << e.name;
            EXPECT_EQ(b.Model().Score(Seat::Player), closed ? 1 : 0) << e.name;
        }
    }
}

TEST_F(CaptureTest, InnerLineCapturesTheBoxOnEitherSide)
{
    // Vertical (3, 2)-(3, 3): left box (2, 2), right box (3, 2). Horizontal (2, 3)-(3, 3):
    // upper box (2, 2), lower box (2, 3).
    struct Case
    {
        int ax, ay, bx, by, boxX, boxY;
    };
    for (const Case& c :
         {Case{3, 2, 3, 3, 2, 2}, Case{3, 2, 3, 3, 3, 2}, Case{2, 3, 3, 3, 2, 2}, Case{2, 3, 3, 3, 2, 3}})
    {
        GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
        const int line = MoveBetween(b, c.ax, c.ay, c.bx, c.by);
        for (int side : BoxSides(b, c.boxX, c.boxY))
            if (side != line)
                b.DrawLine(side, Seat::Computer);
        EXPECT_TRUE(UseAndTest(line));
        std::string expected(20, '.');
        expected[static_cast<size_t>((c.boxY - 1) * 4 + (c.boxX - 1))] = 'P';
        EXPECT_EQ(BoxesString(b), expected) << "box " << c.boxX << ", " << c.boxY;
        EXPECT_EQ(scoreCalls.size(), 1u);
        scoreCalls.clear();
    }
}

// Closing two boxes with one line credits both to the mover, refreshes the scores once with
// both counted, plays one capture sound and keeps the turn.
TEST_F(CaptureTest, DoubleCaptureCreditsBothAndRefreshesOnce)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    const int shared = MoveBetween(b, 3, 2, 3, 3);
    for (auto [x, y] : {std::pair{2, 2}, std::pair{3, 2}})
        for (int side : BoxSides(b, x, y))
            if (side != shared)
                b.DrawLine(side, Seat::Computer);
    b.UseMove(shared);
    EXPECT_EQ(b.Model().Score(Seat::Player), 2);
    EXPECT_EQ(Box(b.Model(), b.Model().BoxIndex(2, 2)).CapturedBy(), Seat::Player);
    EXPECT_EQ(Box(b.Model(), b.Model().BoxIndex(3, 2)).CapturedBy(), Seat::Player);
    ASSERT_EQ(scoreCalls.size(), 1u);
    EXPECT_EQ(scoreCalls[0], std::make_tuple(2, 0, b.MovesLeft()));
    EXPECT_EQ(sounds, std::vector<std::string>{"PlayerCapture"});
    EXPECT_EQ(b.Turn(), Human());
    EXPECT_EQ(Human().TurnsStack(), 1);
    EXPECT_TRUE(b.IsInteractive());
}

// A box held already is skipped even when its fourth side is drawn: no credit, no report,
// and the move passes the turn like any other that captures nothing.
TEST_F(CaptureTest, SkipsABoxThatIsHeldAlready)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    auto sides = BoxSides(b, 1, 1);
    Draw(b, {sides[0], sides[1], sides[2]});
    b.TakeBox(b.Model().BoxIndex(1, 1), Seat::Computer);
    EXPECT_FALSE(UseAndTest(sides[3]));
    EXPECT_EQ(Box(b.Model(), b.Model().BoxIndex(1, 1)).CapturedBy(), Seat::Computer);
    EXPECT_TRUE(scoreCalls.empty());
    EXPECT_EQ(b.Turn(), Computer());
}

// Random orders of all lines through UseMove: the last line always captures, every box is
// credited once, and the scores add up to the number of boxes.
TEST_F(CaptureTest, LastLineAlwaysCapturesAndScoresAddUp)
{
    for (auto [across, down] : {std::pair{4, 5}, std::pair{5, 7}})
        for (unsigned seed = 1; seed <= 20; ++seed)
        {
            GameBoard& b = Make(across, down, DIFFICULTY_NORMAL);
            std::mt19937 order(seed);
            std::vector<int> moves(static_cast<size_t>(b.Model().LineCount()));
            std::iota(moves.begin(), moves.end(), 1);
            std::shuffle(moves.begin(), moves.end(), order);
            for (int id : moves)
                b.UseMove(id);
            ASSERT_FALSE(scoreCalls.empty());
            const auto [p, c, left] = scoreCalls.back();
            EXPECT_EQ(left, 0);
            EXPECT_EQ(p + c, across * down);
            EXPECT_EQ(std::count_if(scoreCalls.begin(), scoreCalls.end(),
                                    [](const auto& call) { return std::get<2>(call) == 0; }),
                      1);
            EXPECT_EQ(BoxesString(b).find('.'), std::string::npos);
            EXPECT_TRUE(sounds.back() == "PlayerCapture" || sounds.back() == "ComputerCapture");
            sounds.clear();
            scoreCalls.clear();
        }
}

// The views are made on demand and answer from the model: a line from its corners in either
// order (and none between corners that are not neighbours), a move's use, a box's holder,
// including a line and a box given to neither player by hand.
TEST_F(CaptureTest, ViewsAnswerFromTheModel)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    const BoardModel& model = b.Model();
    const Line two(model, 2);
    EXPECT_TRUE(two.IsBetweenCorners(Corner(model, 2, 1), Corner(model, 1, 1)));
    EXPECT_TRUE(two.IsBetweenCorners(Corner(model, 1, 1), Corner(model, 2, 1)));
    EXPECT_FALSE(two.IsBetweenCorners(Corner(model, 1, 1), Corner(model, 2, 2)));
    EXPECT_FALSE(Corner(model, 6, 1).IsOnBoard());
    EXPECT_TRUE(Corner(model, 5, 6).IsOnBoard());

    Draw(b, {1}, Seat::Computer);
    Draw(b, {3}, Seat::Nobody);
    EXPECT_EQ(Move(model, 1).UsedBy(), Seat::Computer);
    EXPECT_TRUE(Move(model, 3).IsUsed());
    EXPECT_EQ(Move(model, 3).UsedBy(), Seat::Neither);
    EXPECT_FALSE(Move(model, 2).IsUsed());
    EXPECT_EQ(Move(model, 2).UsedBy(), Seat::Nobody);
    EXPECT_EQ(Move(model, 3).GetLine().Align(), LineAlign::Vertical);

    b.TakeBox(model.BoxIndex(2, 3), Seat::Nobody);
    const Box held(model, model.BoxIndex(2, 3));
    EXPECT_EQ(held.X(), 2);
    EXPECT_EQ(held.Y(), 3);
    EXPECT_TRUE(held.IsCaptured());
    EXPECT_EQ(held.CapturedBy(), Seat::Neither);
    EXPECT_FALSE(Box(model, model.BoxIndex(3, 2)).IsCaptured());
}
} // namespace
