/*
 * Checks how a score turns into the three digit cells of a player's card, and that a score set
 * through the scene changes one card only. Each test starts a real match through the fixture, then
 * compares the card's text, the sheet frames of its cells and, through the board dump, both cards
 * side by side.
 */
#include "game/scenes/SceneTestFixture.h"

#include "engine/display/Sprite.h"

namespace scenetest
{
class ScoreCardTest : public SceneTest
{
};

TEST_F(ScoreCardTest, LeadingZerosAreBlankAndInnerZerosShow)
{
    GameScene& scene = StartMatch(DIFFICULTY_NORMAL);
    ScoreCard& card = scene.ScoreBoards->Card(2);
    const std::pair<int, const char*> cases[] = {{0, "   "},   {7, "  7"},   {10, " 10"}, {35, " 35"},
                                                 {105, "105"}, {100, "100"}, {999, "999"}};
    // One card takes all the scores in turn, so 100 straight after 105 also shows that a cell left
    // by the earlier score is replaced.
    for (const auto& [score, shown] : cases)
    {
        card.Set(score);
        EXPECT_EQ(card.Shown(), shown) << score;
    }
    // The sheet's frames: 1 to 9 the digits, 10 the zero, 11 the blank cell.
    card.Set(105);
    EXPECT_EQ(card.Digits[0]->SheetFrame(), 1);
    EXPECT_EQ(card.Digits[1]->SheetFrame(), DIGIT_FRAME_ZERO);
    card.Set(5);
    EXPECT_EQ(card.Digits[0]->SheetFrame(), DIGIT_FRAME_BLANK);
    EXPECT_EQ(card.Digits[1]->SheetFrame(), DIGIT_FRAME_BLANK);
    EXPECT_EQ(card.Digits[2]->SheetFrame(), 5);
}

TEST_F(ScoreCardTest, SetScoreReachesTheCardOfThatPlayerOnly)
{
    GameScene& scene = StartMatch(DIFFICULTY_HARD);
    scene.SetScore(1, 12);
    // Card 1 comes first in the dump; card 2 still shows three blanks, the same text as for a
    // score of 0.
    EXPECT_EQ(Dump()["cards"], nlohmann::json({" 12", "   "}));
    scene.SetScore(2, 3);
    EXPECT_EQ(Dump()["cards"], nlohmann::json({" 12", "  3"}));
    // The cells sit 36 apart, left to right, centred on the plate.
    const engine::Bounds plate = scene.ScoreBoards->Board2->ContentBounds();
    const engine::Bounds cells = scene.ScoreBoards->Card(2).VisualGroup->ContentBounds();
    EXPECT_DOUBLE_EQ(cells.left + cells.width / 2, plate.left + plate.width / 2);
    EXPECT_DOUBLE_EQ(cells.top + cells.height / 2, 60);
    EXPECT_DOUBLE_EQ(scene.ScoreBoards->Card(2).Digits[1]->X() - scene.ScoreBoards->Card(2).Digits[0]->X(),
                     36);
}
} // namespace scenetest
