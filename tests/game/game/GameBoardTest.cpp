#include "BoardTestSupport.h"

namespace
{
using namespace boardtest;

class GameBoardTest : public ModelBoardTest
{
};

TEST_F(GameBoardTest, MoveWithoutCapturePassesTheTurn)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    b.UseMove(b.MoveAt(7));
    EXPECT_TRUE(b.MoveAt(7)->mUsed);
    EXPECT_EQ(b.MoveAt(7)->mUsedBy, Human());
    EXPECT_EQ(sounds, std::vector<std::string>{"PlayerMove"});
    EXPECT_EQ(Human()->TurnsStack, 0);
    EXPECT_EQ(b.Turn, Computer());
    EXPECT_FALSE(b.mInteractive);
    EXPECT_TRUE(scoreCalls.empty());

    b.UseMove(b.MoveAt(8));
    EXPECT_EQ(b.MoveAt(8)->mUsedBy, Computer());
    EXPECT_EQ(sounds.back(), "ComputerMove");
    EXPECT_EQ(b.Turn, Human());
    EXPECT_TRUE(b.mInteractive);
    EXPECT_EQ(b.LinesString().substr(0, 9), "......PC.");
}

TEST_F(GameBoardTest, UsedMoveIsNotUsedAgain)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    b.UseMove(b.MoveAt(7));
    b.UseMove(b.MoveAt(7));
    EXPECT_EQ(b.MoveAt(7)->mUsedBy, Human());
    EXPECT_EQ(b.Turn, Computer());
    EXPECT_EQ(sounds.size(), 1u);
}

// After an overrun the computer holds a TurnsStack of 2: its first move that captures nothing
// leaves it 1 and it moves again, a capture in between does not count, the second passes.
TEST_F(GameBoardTest, StackOfTwoGivesTwoMovesWithoutCapture)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_EXTREME);
    auto sides = BoxSides(b, 1, 1);
    Draw(b, {sides[0], sides[1]});
    b.Turn = Computer();
    Computer()->TurnsStack = 2;

    b.UseMove(sides[2]);
    EXPECT_EQ(Computer()->TurnsStack, 1);
    EXPECT_EQ(b.Turn, Computer());
    b.UseMove(sides[3]); // closes box (1, 1)
    EXPECT_EQ(Computer()->TurnsStack, 1);
    EXPECT_EQ(b.Turn, Computer());
    EXPECT_EQ(b.GameStatus->GetScore(Computer()), 1);
    b.UseMove(b.MoveAt(30));
    EXPECT_EQ(Computer()->TurnsStack, 0);
    EXPECT_EQ(b.Turn, Human());
    EXPECT_EQ(sounds, (std::vector<std::string>{"ComputerMove", "ComputerCapture", "ComputerMove"}));
}

TEST_F(GameBoardTest, SceneCanFollowTheBoardsOwnSwitch)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    std::vector<std::string> seen;
    auto own = b.SwitchTurnHook;
    b.SwitchTurnHook = [&, own]
    {
        own();
        seen.push_back(b.Turn->mName);
    };
    b.UseMove(b.MoveAt(1));
    b.UseMove(b.MoveAt(2));
    EXPECT_EQ(seen, (std::vector<std::string>{"computer", "player"}));
}

TEST_F(GameBoardTest, PositionDrawsLinesAndBoxesBeforeTheFirstMove)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    std::string lines(49, '.');
    for (Move* side : BoxSides(b, 1, 1))
        lines[static_cast<size_t>(side->mMoveID - 1)] = 'C';
    lines[48] = 'P';
    std::string boxes(20, '.');
    boxes[0] = 'C';
    EXPECT_EQ(b.ApplyPosition(lines, boxes), std::nullopt);
    EXPECT_EQ(b.LinesString(), lines);
    EXPECT_EQ(b.BoxesString(), boxes);
    ASSERT_EQ(scoreCalls.size(), 1u);
    EXPECT_EQ(scoreCalls[0], std::make_tuple(0, 1, 44));
    EXPECT_EQ(b.Turn, Human());
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(b.ApplyPosition(lines, boxes).has_value()) << "a second position after lines are drawn";
}

TEST_F(GameBoardTest, PositionRefusesWhatCannotBe)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    std::string closed(49, '.');
    for (Move* side : BoxSides(b, 2, 3))
        closed[static_cast<size_t>(side->mMoveID - 1)] = 'P';
    std::string owned(20, '.');
    owned[(3 - 1) * 4 + (2 - 1)] = 'P';
    const std::pair<std::string, std::string> refused[] = {
        {std::string(48, '.'), std::string(20, '.')}, // short
        {std::string(49, '.'), std::string(21, '.')}, // long
        {std::string(49, 'x'), std::string(20, '.')}, // letter
        {std::string(49, '.'), owned},                // credited without sides
        {closed, std::string(20, '.')},               // four sides, no owner
    };
    for (const auto& [lines, boxes] : refused)
        EXPECT_TRUE(b.ApplyPosition(lines, boxes).has_value()) << lines << " / " << boxes;
    EXPECT_EQ(b.MovesLeft(), 49);
    EXPECT_TRUE(scoreCalls.empty());
    EXPECT_EQ(b.ApplyPosition(closed, owned), std::nullopt);
}
} // namespace
