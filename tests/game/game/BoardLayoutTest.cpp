/*
 * Checks the geometry of a match board: how line ids map to pairs of corners, where corners, dots
 * and touch areas sit, and how the grid is scaled and centred in its container. Make builds a
 * board of a given size and difficulty; the tests that pass it a container then read positions
 * from the view, the others look at the model and the match state. Corners count from 1, and one
 * segment is 140 wide and 152 high before scaling.
 */
#include "BoardTestSupport.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"

#include <cmath>

namespace
{
using namespace boardtest;

struct Numbered
{
    int across, down, id, ax, ay, bx, by;
};

class BoardLayoutTest : public ModelBoardTest
{
};

TEST_F(BoardLayoutTest, NumbersLinesColumnByColumn)
{
    // The rows pick the places where the count changes step: on 4 x 5, id 11 is the bottom
    // horizontal of column 1, id 12 starts column 2, and from id 45 on there are only verticals.
    const Numbered cases[] = {
        {4, 5, 1, 1, 1, 1, 2},  {4, 5, 2, 1, 1, 2, 1},  {4, 5, 3, 1, 2, 1, 3},  {4, 5, 11, 1, 6, 2, 6},
        {4, 5, 12, 2, 1, 2, 2}, {4, 5, 44, 4, 6, 5, 6}, {4, 5, 45, 5, 1, 5, 2}, {4, 5, 49, 5, 5, 5, 6},
        {5, 7, 15, 1, 8, 2, 8}, {5, 7, 75, 5, 8, 6, 8}, {5, 7, 76, 6, 1, 6, 2}, {5, 7, 82, 6, 7, 6, 8},
    };
    for (const Numbered& c : cases)
    {
        GameBoard& b = Make(c.across, c.down, DIFFICULTY_HARD);
        const Line line(b.Model(), c.id);
        EXPECT_EQ(line.FirstCorner().X(), c.ax) << "move " << c.id;
        EXPECT_EQ(line.FirstCorner().Y(), c.ay) << "move " << c.id;
        EXPECT_EQ(line.SecondCorner().X(), c.bx) << "move " << c.id;
        EXPECT_EQ(line.SecondCorner().Y(), c.by) << "move " << c.id;
    }
}

// Every id against the closed form of the numbering, on both boards: corner column x starts
// after (x - 1) * (2C - 1) ids; there the vertical line below (x, y) is base + 2y - 1 and the
// horizontal right of it base + 2y (base + 2C - 1 in the last row); the last column holds
// only vertical lines, base + y.
TEST_F(BoardLayoutTest, EveryIdFollowsTheClosedForm)
{
    for (auto [across, down] : {std::pair{4, 5}, std::pair{5, 7}})
    {
        GameBoard& b = Make(across, down, DIFFICULTY_NORMAL);
        // Verticals plus horizontals: 5 * 5 + 4 * 6 = 49 on 4 x 5, and 6 * 7 + 5 * 8 = 82 on 5 x
        // 7.
        const int n = (across + 1) * down + across * (down + 1);
        ASSERT_EQ(static_cast<int>(b.Model().LineCount()), n);
        const int c = down + 1;
        for (int id = 1; id <= n; ++id)
        {
            const Move move(b.Model(), id);
            const Line line = move.GetLine();
            EXPECT_EQ(move.MoveID(), id);
            EXPECT_EQ(line.Id(), id);
            const int x = line.FirstCorner().X(), y = line.FirstCorner().Y();
            const int base = (x - 1) * (2 * c - 1);
            int expected;
            if (line.Align() == LineAlign::Vertical)
            {
                EXPECT_EQ(line.SecondCorner().X(), x);
                EXPECT_EQ(line.SecondCorner().Y(), y + 1);
                // With no horizontals in the last column, ids go up by one per row: on 4 x 5,
                // corner (5, 3) gives 44 + 3 = 47.
                expected = x == across + 1 ? base + y : base + 2 * y - 1;
            }
            else
            {
                EXPECT_EQ(line.SecondCorner().X(), x + 1);
                EXPECT_EQ(line.SecondCorner().Y(), y);
                // The bottom corner has no vertical below it, so its horizontal comes one id
                // sooner: on 4 x 5, corner (2, 6) gives 11 + 11 = 22, while 2y would give 23, the
                // first id of column 3.
                expected = y < c ? base + 2 * y : base + 2 * c - 1;
            }
            EXPECT_EQ(id, expected) << "line from (" << x << ", " << y << ")";
        }
    }
}

TEST_F(BoardLayoutTest, PlacesCornersAndNamesThePlayers)
{
    GameBoard& b = Make(5, 7, DIFFICULTY_EXTREME);
    const Corner corner(b.Model(), 6, 8);
    // Corner (1, 1) is the origin, so this one lies 5 * 140 across and 7 * 152 down.
    EXPECT_DOUBLE_EQ(corner.ActualX(), 700);
    EXPECT_DOUBLE_EQ(corner.ActualY(), 1064);
    EXPECT_EQ(b.Model().BoxCount(), 35);
    EXPECT_EQ(b.Model().Score(Seat::Player), 0);
    EXPECT_EQ(b.Model().Score(Seat::Computer), 0);

    EXPECT_EQ(b.GetDifficulty(), DIFFICULTY_EXTREME);
    EXPECT_EQ(Human().Name(), "player");
    EXPECT_FALSE(Human().IsComputer());
    EXPECT_EQ(Computer().Name(), "computer");
    EXPECT_TRUE(Computer().IsComputer());
    EXPECT_EQ(b.PlayerAt(Seat::Neither).Name(), "");
    EXPECT_EQ(Human().Opponent(), Computer());
    EXPECT_EQ(Computer().Opponent(), Human());
    EXPECT_EQ(b.Turn(), Human());
    EXPECT_TRUE(b.IsInteractive());
    EXPECT_EQ(Human().TurnsStack(), 1);
    EXPECT_EQ(b.State(), MatchState::Running);
}

TEST_F(BoardLayoutTest, HasCornerOnlyInsideTheGrid)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    // A 4 x 5 board has 5 x 6 corners, so (5, 6) is the last; the false rows step past each of the
    // four edges.
    const std::tuple<int, int, bool> cases[] = {{1, 1, true},  {5, 6, true},  {0, 1, false}, {1, 0, false},
                                                {6, 1, false}, {1, 7, false}, {0, 0, false}, {-1, 3, false}};
    for (auto [x, y, on] : cases)
        EXPECT_EQ(b.Model().HasCorner(x, y), on) << x << ", " << y;
}

// A board that no view shows is never active: the rules run, the computer never moves.
TEST_F(BoardLayoutTest, WithoutAViewTheBoardIsNotActive)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    EXPECT_FALSE(b.IsGameActive());
    b.UseMove(1);
    EXPECT_EQ(b.Turn(), Computer());
    EXPECT_FALSE(b.HighlightedMoveID().has_value());
}

// The frame of a 800 x 1200 content area leaves a 760 x 920 container: the 4 x 5 board fits
// unscaled, the 5 x 7 board to the height less the fit margin; either way the grid is centred.
TEST_F(BoardLayoutTest, FitsAndCentresTheGridInItsContainer)
{
    engine::Rect container(760, 920);
    container.SetPosition(400, 650);
    // The 4 x 5 grid is 560 x 760 and has room to grow, yet it is not scaled up. The 5 x 7 grid is
    // 1064 high, so there the height decides.
    for (auto [across, down, scale] :
         {std::tuple{4, 5, 1.0}, std::tuple{5, 7, (920.0 - BOARD_FIT_MARGIN) / 1064}})
    {
        Make(across, down, DIFFICULTY_HARD, &container);
        ASSERT_NE(view, nullptr);
        EXPECT_DOUBLE_EQ(view->XScale(), scale);
        EXPECT_DOUBLE_EQ(view->YScale(), scale);
        const double gridW = SEGMENT_WIDTH * across * scale, gridH = SEGMENT_HEIGHT * down * scale;
        // The view's position is the grid's top left corner: for 4 x 5, x is 120, and 120 + 560 /
        // 2 = 400.
        EXPECT_NEAR(view->X() + gridW / 2, 400, 1e-9);
        EXPECT_NEAR(view->Y() + gridH / 2, 650, 1e-9);
    }
    engine::Rect narrow(500, 2000);
    Make(5, 7, DIFFICULTY_HARD, &narrow);
    // Here the width decides, 500 over the grid's 700, with no margin taken off.
    EXPECT_DOUBLE_EQ(view->XScale(), 500.0 / 700);
}

TEST_F(BoardLayoutTest, LaysOutDotsAndTouchAreasInLayers)
{
    engine::Rect container(760, 920);
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL, &container);
    ASSERT_EQ(view->NumChildren(), 3u);
    EXPECT_EQ(view->Child(0), view->Layer1());
    EXPECT_EQ(view->Child(1), view->Layer2());
    EXPECT_EQ(view->Child(2), view->Layer3());
    EXPECT_EQ(view->Layer1()->NumChildren(), 0u);
    EXPECT_EQ(view->Layer2()->NumChildren(), 0u);
    // 30 dots, then the 49 areas in id order.
    ASSERT_EQ(view->Layer3()->NumChildren(), 30u + 49u);
    auto* dot = dynamic_cast<engine::Image*>(view->Layer3()->Child(29));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot, view->Dot(5, 6));
    EXPECT_EQ(dot->Path(), "images/corner.png");
    EXPECT_DOUBLE_EQ(dot->Width(), 30);
    EXPECT_DOUBLE_EQ(dot->X(), 560);
    EXPECT_DOUBLE_EQ(dot->Y(), 760);
    for (int id = 1; id <= 49; ++id)
    {
        const Line line(b.Model(), id);
        EXPECT_EQ(view->Layer3()->Child(static_cast<size_t>(29 + id)), view->TouchArea(id));
        const engine::Rect& area = *view->TouchArea(id);
        EXPECT_FALSE(area.IsVisible());
        EXPECT_TRUE(area.IsHitTestable());
        const bool vertical = line.Align() == LineAlign::Vertical;
        EXPECT_DOUBLE_EQ(area.Width(), vertical ? 52 : 140);
        EXPECT_DOUBLE_EQ(area.Height(), vertical ? 152 : 52);
        // An area is placed by its centre, half a segment along from the first corner: id 1, a
        // vertical, is at (0, 76) and id 2, a horizontal, at (70, 0).
        EXPECT_DOUBLE_EQ(area.X(), line.FirstCorner().ActualX() + (vertical ? 0 : 70));
        EXPECT_DOUBLE_EQ(area.Y(), line.FirstCorner().ActualY() + (vertical ? 76 : 0));
    }
}
} // namespace
