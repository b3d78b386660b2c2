#include "BoardTestSupport.h"

namespace
{
using namespace boardtest;

class GameStatusFactoryTest : public ModelBoardTest
{
};

TEST_F(GameStatusFactoryTest, CopyStartsWithTheRealCapturesAndRestoresToThem)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    b.GameStatus()->BoxCaptured(1, 1, Human());
    b.GameStatus()->BoxCaptured(4, 5, Computer());

    auto copy = GameStatusFactory::Get().DeepCopy(*b.GameStatus());
    EXPECT_TRUE(copy->mLogical);
    EXPECT_EQ(copy->mGameBoard, &b);
    EXPECT_EQ(copy->BoxAt(1, 1).CapturedBy(), Human());
    EXPECT_EQ(copy->BoxAt(4, 5).CapturedBy(), Computer());
    EXPECT_EQ(copy->BoxAt(1, 1).mGameStatus, copy.get());
    EXPECT_TRUE(copy->CaptureState()[0][0].Captured);
    EXPECT_FALSE(copy->CaptureState()[1][0].Captured);

    // Credits and changes in the copy, then back to the snapshot.
    copy->BoxCaptured(2, 3, Human());
    copy->BoxCaptured(1, 1, Computer());
    EXPECT_EQ(copy->GetScore(Computer()), 2);
    copy->RestoreCaptures();
    EXPECT_FALSE(copy->BoxAt(2, 3).IsCaptued());
    EXPECT_EQ(copy->BoxAt(1, 1).CapturedBy(), Human());
    EXPECT_EQ(copy->GetScore(Human()), 1);
    EXPECT_EQ(copy->GetScore(Computer()), 1);
    // Again, with a box captured through the box itself, and a restore with nothing to undo.
    copy->BoxAt(3, 3).Captured(Computer());
    copy->BoxCaptured(4, 5, Human());
    copy->RestoreCaptures();
    copy->RestoreCaptures();
    EXPECT_FALSE(copy->BoxAt(3, 3).IsCaptued());
    EXPECT_EQ(copy->BoxAt(4, 5).CapturedBy(), Computer());
    EXPECT_EQ(copy->GetScore(Human()), 1);
    EXPECT_EQ(copy->GetScore(Computer()), 1);

    // The real status never saw any of it.
    EXPECT_FALSE(b.GameStatus()->BoxAt(2, 3).IsCaptued());
    EXPECT_EQ(b.GameStatus()->GetScore(Human()), 1);
}

// A speculative capture never reaches the screen: no refresh, no drawn box.
TEST_F(GameStatusFactoryTest, SpeculationLeavesTheRealBoardAlone)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    auto sides = BoxSides(b, 2, 2);
    Draw(b, {sides[0], sides[1], sides[2]});
    auto status = GameStatusFactory::Get().DeepCopy(*b.GameStatus());
    MoveCopies copies = MoveFactory::Get().DeepCopyMoves(b.Moves());
    Move* copy = copies.Moves[static_cast<size_t>(sides[3]->mMoveID - 1)];
    EXPECT_FALSE(copy->mRenderable);
    EXPECT_EQ(copy->mLine, sides[3]->mLine);
    EXPECT_TRUE(copies.Moves[static_cast<size_t>(sides[0]->mMoveID - 1)]->IsUsed());

    EXPECT_TRUE(copy->Speculate(Computer(), *status, b, copies.Moves));
    EXPECT_TRUE(copy->IsSpeculated());
    EXPECT_EQ(copy->UsedBy(), Computer());
    EXPECT_EQ(status->BoxAt(2, 2).CapturedBy(), Computer());
    EXPECT_FALSE(sides[3]->IsUsed());
    EXPECT_FALSE(b.GameStatus()->BoxAt(2, 2).IsCaptued());
    EXPECT_TRUE(scoreCalls.empty());

    // Speculating again resets first; Reset leaves the boxes to RestoreCaptures.
    EXPECT_FALSE(copy->Speculate(Human(), *status, b, copies.Moves));
    EXPECT_EQ(copy->UsedBy(), Human());
    copy->Reset();
    EXPECT_FALSE(copy->IsUsed());
    EXPECT_EQ(copy->UsedBy(), nullptr);
    EXPECT_FALSE(copy->IsSpeculated());
    EXPECT_TRUE(status->BoxAt(2, 2).IsCaptued());
    status->RestoreCaptures();
    EXPECT_FALSE(status->BoxAt(2, 2).IsCaptued());
}
} // namespace
