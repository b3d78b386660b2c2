#include "game/game/BoardCursor.h"
#include "game/game/LinePreview.h"

#include "BoardTestSupport.h"

namespace boardtest
{
namespace
{
CursorStep StepOf(char c)
{
    switch (c)
    {
    case 'L':
        return CursorStep::Left;
    case 'R':
        return CursorStep::Right;
    case 'U':
        return CursorStep::Up;
    default:
        return CursorStep::Down;
    }
}

class BoardCursorTest : public BoardEngineTest
{
  protected:
    // The move the cursor is on after the steps, as letters L R U D.
    std::optional<int> After(BoardCursor& cursor, const std::string& steps)
    {
        for (char c : steps)
            cursor.Step(StepOf(c));
        return cursor.MoveId();
    }
};

// Lines are numbered column by column: each dot's vertical line down, then its horizontal
// line to the right. On 4 x 5, dot (x, y) has its vertical line at 11 (x - 1) + 2y - 1 and
// its horizontal one just after it.
TEST_F(BoardCursorTest, StepsWalkTheRowsOfLines)
{
    struct Case
    {
        int across, down;
        std::string steps;
        int expected;
    };
    const Case cases[] = {
        {4, 5, "U", 27},        // the first step only shows it, at the centre: down from dot (3, 3)
        {5, 7, "L", 37},        // two lines are as near the centre; the lower id wins
        {4, 5, "UU", 17},       // up to the row of dot (3, 3): right from dot (2, 3), the left of two
        {4, 5, "UUD", 27},      // and back down to the column it came from
        {4, 5, "UR", 38},       // along the row of verticals
        {4, 5, "URRRR", 47},    // ... to its end, where it stays
        {4, 5, "ULLLL", 5},     // ... or its other end
        {4, 5, "UUUUUUU", 13},  // up to the top row of the board, where it stays
        {4, 5, "UDDDDDDD", 22}, // down to the bottom row
        {4, 5, "URRD", 41},     // a vertical at the right edge goes down to the last horizontal
        {4, 5, "URRDU", 47},    // ... and keeps its column for the way back
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.across) + " x " + std::to_string(c.down) + " " + c.steps);
        Make(c.across, c.down, DIFFICULTY_NORMAL);
        BoardCursor cursor(*view, eng->Root());
        EXPECT_FALSE(cursor.IsShown());
        EXPECT_EQ(After(cursor, c.steps), c.expected);
    }
}

TEST_F(BoardCursorTest, CursorShowsTheHoverImageWithoutTouchingTheBoard)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    BoardCursor cursor(*view, eng->Root());
    cursor.Step(CursorStep::Up);
    EXPECT_EQ(view->HoveredMoveId(), std::nullopt);
    EXPECT_EQ(view->Layer2()->NumChildren(), 0u);
    EXPECT_EQ(LinesString(b), std::string(49, '.'));
}

// Press is a press and a release on the cursor's line: it draws on the player's turn and
// does nothing where a touch would do nothing.
TEST_F(BoardCursorTest, PressDrawsThroughTheTouchPath)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    BoardCursor cursor(*view, eng->Root());
    EXPECT_FALSE(cursor.Press()); // hidden: nothing to press

    cursor.Step(CursorStep::Up);
    EXPECT_TRUE(cursor.Press());
    EXPECT_EQ(b.Model().DrawnBy(27), Seat::Player);
    EXPECT_EQ(sounds, std::vector<std::string>{"PlayerMove"});
    EXPECT_EQ(b.Turn(), Computer());

    // The computer's turn: the board takes no touch, so the press draws nothing.
    cursor.Step(CursorStep::Right);
    cursor.Press();
    EXPECT_FALSE(b.Model().IsDrawn(38));
    EXPECT_EQ(view->HoveredMoveId(), std::nullopt);

    Frames(60); // the computer moves, the turn comes back
    ASSERT_EQ(b.Turn(), Human());
    const std::string before = LinesString(b);
    cursor.Step(CursorStep::Left); // back on the drawn line 27
    cursor.Press();
    EXPECT_EQ(LinesString(b), before);
    EXPECT_EQ(b.Turn(), Human());
}
// The cursor and the preview hold the view and their groups weakly: once the view is off the
// stage (or their own group is) they show nothing, press nothing and read nothing of it.
TEST_F(BoardCursorTest, CursorAndPreviewOutliveTheView)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    BoardCursor cursor(*view, eng->Root());
    LinePreview preview(*view, eng->Root());
    const auto centre = view->LineTouchCentre(20);
    ASSERT_TRUE(centre.has_value());
    eng->QueuePointer(engine::Point{centre->x, centre->y});
    Frames();
    EXPECT_EQ(preview.MoveId(), 20);
    cursor.Step(CursorStep::Up);
    ASSERT_EQ(cursor.MoveId(), 27);

    view->RemoveSelf();
    view = nullptr;
    Frames();
    EXPECT_EQ(preview.MoveId(), std::nullopt);
    cursor.Step(CursorStep::Right);
    EXPECT_EQ(cursor.MoveId(), 27) << "no view to step over";
    EXPECT_TRUE(cursor.Press());
    EXPECT_FALSE(b.Model().IsDrawn(27));

    // Their groups may go first too.
    for (size_t i = eng->Root().NumChildren(); i-- > 0;)
        if (eng->Root().Child(i) != container)
            eng->Root().Child(i)->RemoveSelf();
    Frames();
    cursor.Step(CursorStep::Left);
    EXPECT_EQ(preview.MoveId(), std::nullopt);
}
} // namespace
} // namespace boardtest
