#include "BoardTestSupport.h"

namespace
{
using namespace boardtest;

class MoveFactoryTest : public ModelBoardTest
{
  protected:
    // The human uses `move` through the turn flow; true when it captured.
    bool UseAndTest(Move* move)
    {
        const int before = board->GameStatus()->GetScore(Human());
        board->UseMove(move);
        return board->GameStatus()->GetScore(Human()) > before;
    }
};

// A line on an edge of the board has one box beside it. With that box's other three sides
// drawn it captures exactly that box; with one of them open it captures nothing (and looks up
// nothing beyond the edge).
TEST_F(MoveFactoryTest, EdgeLinesTestOnlyTheirInnerBox)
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
            Move* edge = MoveBetween(b, e.ax, e.ay, e.bx, e.by);
            std::vector<Move*> others;
            for (Move* side : BoxSides(b, e.boxX, e.boxY))
                if (side != edge)
                    others.push_back(side);
            ASSERT_EQ(others.size(), 3u) << e.name;
            // An open box keeps its first other side undrawn.
            for (size_t i = closed ? 0 : 1; i < others.size(); ++i)
                others[i]->Use(Human());
            EXPECT_EQ(UseAndTest(edge), closed) << e.name;
            EXPECT_EQ(b.BoxesString().find_first_not_of('.') != std::string::npos, closed) << e.name;
            EXPECT_EQ(b.GameStatus()->BoxAt(e.boxX, e.boxY).IsCaptued(), closed) << e.name;
            EXPECT_EQ(b.GameStatus()->GetScore(Human()), closed ? 1 : 0) << e.name;
        }
    }
}

TEST_F(MoveFactoryTest, InnerLineCapturesTheBoxOnEitherSide)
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
        Move* line = MoveBetween(b, c.ax, c.ay, c.bx, c.by);
        for (Move* side : BoxSides(b, c.boxX, c.boxY))
            if (side != line)
                side->Use(Computer());
        EXPECT_TRUE(UseAndTest(line));
        std::string expected(20, '.');
        expected[static_cast<size_t>((c.boxY - 1) * 4 + (c.boxX - 1))] = 'P';
        EXPECT_EQ(b.BoxesString(), expected) << "box " << c.boxX << ", " << c.boxY;
        EXPECT_EQ(scoreCalls.size(), 1u);
        scoreCalls.clear();
    }
}

// Closing two boxes with one line credits both to the mover, refreshes the scores once with
// both counted, plays one capture sound and keeps the turn.
TEST_F(MoveFactoryTest, DoubleCaptureCreditsBothAndRefreshesOnce)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    Move* shared = MoveBetween(b, 3, 2, 3, 3);
    for (auto [x, y] : {std::pair{2, 2}, std::pair{3, 2}})
        for (Move* side : BoxSides(b, x, y))
            if (side != shared)
                side->Use(Computer());
    b.UseMove(shared);
    EXPECT_EQ(b.GameStatus()->GetScore(Human()), 2);
    EXPECT_EQ(b.GameStatus()->BoxAt(2, 2).CapturedBy(), Human());
    EXPECT_EQ(b.GameStatus()->BoxAt(3, 2).CapturedBy(), Human());
    ASSERT_EQ(scoreCalls.size(), 1u);
    EXPECT_EQ(scoreCalls[0], std::make_tuple(2, 0, b.MovesLeft()));
    EXPECT_EQ(sounds, std::vector<std::string>{"PlayerCapture"});
    EXPECT_EQ(b.Turn(), Human());
    EXPECT_EQ(Human()->TurnsStack(), 1);
    EXPECT_TRUE(b.IsInteractive());
}

// A box held already is skipped even when its fourth side is drawn: no credit, no report,
// and the move passes the turn like any other that captures nothing.
TEST_F(MoveFactoryTest, SkipsABoxThatIsHeldAlready)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    auto sides = BoxSides(b, 1, 1);
    Draw(b, {sides[0], sides[1], sides[2]});
    b.GameStatus()->BoxCaptured(1, 1, Computer());
    EXPECT_FALSE(UseAndTest(sides[3]));
    EXPECT_EQ(b.GameStatus()->BoxAt(1, 1).CapturedBy(), Computer());
    EXPECT_TRUE(scoreCalls.empty());
    EXPECT_EQ(b.Turn(), Computer());
}

// Random orders of all lines through UseMove: the last line always captures, every box is
// credited once, and the scores add up to the number of boxes.
TEST_F(MoveFactoryTest, LastLineAlwaysCapturesAndScoresAddUp)
{
    for (auto [across, down] : {std::pair{4, 5}, std::pair{5, 7}})
        for (unsigned seed = 1; seed <= 20; ++seed)
        {
            GameBoard& b = Make(across, down, DIFFICULTY_NORMAL);
            std::mt19937 order(seed);
            MoveList moves = b.Moves();
            std::shuffle(moves.begin(), moves.end(), order);
            for (Move* move : moves)
                b.UseMove(move);
            ASSERT_FALSE(scoreCalls.empty());
            const auto [p, c, left] = scoreCalls.back();
            EXPECT_EQ(left, 0);
            EXPECT_EQ(p + c, across * down);
            EXPECT_EQ(std::count_if(scoreCalls.begin(), scoreCalls.end(),
                                    [](const auto& call) { return std::get<2>(call) == 0; }),
                      1);
            EXPECT_EQ(b.BoxesString().find('.'), std::string::npos);
            EXPECT_TRUE(sounds.back() == "PlayerCapture" || sounds.back() == "ComputerCapture");
            sounds.clear();
            scoreCalls.clear();
        }
}

TEST_F(MoveFactoryTest, ListLookups)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    MoveFactory& f = MoveFactory::Get();
    Draw(b, {b.MoveAt(1), b.MoveAt(3)});
    const MoveList available = f.GetAvailableMoves(b.Moves());
    ASSERT_EQ(available.size(), 47u);
    EXPECT_EQ(available[0]->mMoveID, 2);
    EXPECT_EQ(available[1]->mMoveID, 4);
    EXPECT_EQ(f.GetMoveByMoveID(available, 3), nullptr);
    EXPECT_EQ(f.GetMoveByMoveID(available, 4), b.MoveAt(4));
    EXPECT_EQ(f.GetMoveByMoveID(b.Moves(), 50), nullptr);
    // Either order of the corners finds the line; corners that are not neighbours find none.
    EXPECT_EQ(f.SearchMove(b.Moves(), *b.CornerAt(2, 1), *b.CornerAt(1, 1)), b.MoveAt(2));
    EXPECT_EQ(f.SearchMove(b.Moves(), *b.CornerAt(1, 1), *b.CornerAt(2, 2)), nullptr);
    // Lists out of id order are searched too: the available moves, a reversed list.
    EXPECT_EQ(f.SearchMove(available, *b.CornerAt(1, 2), *b.CornerAt(2, 2)), b.MoveAt(4));
    EXPECT_EQ(f.SearchMove(available, *b.CornerAt(1, 2), *b.CornerAt(1, 3)), nullptr); // move 3, drawn
    const MoveList reversed(b.Moves().rbegin(), b.Moves().rend());
    for (const Move* m : b.Moves())
        EXPECT_EQ(f.SearchMove(reversed, *m->mLine->mSecondCorner, *m->mLine->mFirstCorner), m);
    EXPECT_TRUE(f.GetAvailableMoves({}).empty());
}
} // namespace
