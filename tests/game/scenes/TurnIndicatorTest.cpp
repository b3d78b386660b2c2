#include "SceneTestFixture.h"

#include "engine/display/Image.h"

namespace scenetest
{
namespace
{
// Content 800 wide: the indicators stand 140.4 either side of the middle.
constexpr double RED_X = 400 + 140.4;
constexpr double GREEN_X = 400 - 140.4;

double BarX(const GameScene& scene)
{
    return scene.Indicator->ProgressBar->X();
}
} // namespace

TEST_F(SceneTest, TheBarRestsUnderTheSideNotToMoveAndSlidesIn200Ms)
{
    GameScene& scene = StartMatch(DIFFICULTY_NORMAL);
    const TurnIndicator& indicator = *scene.Indicator;
    EXPECT_DOUBLE_EQ(BarX(scene), RED_X);
    EXPECT_DOUBLE_EQ(indicator.ProgressBar->Y(), 1420 - 59);
    EXPECT_DOUBLE_EQ(indicator.GreenIndicator->X(), GREEN_X);
    EXPECT_DOUBLE_EQ(indicator.GreenArrow->X(), GREEN_X - 60);
    EXPECT_DOUBLE_EQ(indicator.RedArrow->X(), RED_X + 60);
    Wait(500);

    ASSERT_TRUE(app::BoardAdapter::PassTurnToComputer());
    Wait(100);
    EXPECT_GT(BarX(scene), GREEN_X);
    EXPECT_LT(BarX(scene), RED_X);
    Wait(150);
    EXPECT_DOUBLE_EQ(BarX(scene), GREEN_X);
    EXPECT_EQ(Dump()["indicator"]["red_arrow"], 1.0);
    EXPECT_EQ(Dump()["indicator"]["green_arrow"], 0.0);

    // The computer's line on an empty board captures nothing: the turn comes back.
    Wait(400);
    EXPECT_EQ(Dump()["turn"], "player");
    Wait(250);
    EXPECT_DOUBLE_EQ(BarX(scene), RED_X);
    EXPECT_EQ(Dump()["indicator"]["green_arrow"], 1.0);
    EXPECT_EQ(Dump()["indicator"]["red_arrow"], 0.0);
}

TEST_F(SceneTest, TheExtremeClockCreepsTheBarAfterItsFirstTenth)
{
    StartEngine(Device{}, {{"ExtremeModeTut", true}});
    GameScene& scene = StartMatch(DIFFICULTY_EXTREME);
    // The first turn of a match is not timed.
    Wait(3000);
    EXPECT_DOUBLE_EQ(BarX(scene), RED_X);
    TapLine(scene, 1);
    EXPECT_EQ(Dump()["turn"], "computer");
    while (Dump()["turn"] == "computer")
        Frame();
    const double turnStart = *scene.GameBoard->Clock().TurnStartTime();
    EXPECT_DOUBLE_EQ(turnStart, Now());

    // The switch's slide runs undisturbed through the first 200 ms.
    Wait(150);
    EXPECT_GT(BarX(scene), GREEN_X);
    EXPECT_LT(BarX(scene), RED_X);
    Eng().Advance(turnStart + 1000 - Now());
    EXPECT_NEAR(BarX(scene), RED_X - 144, 0.01);
    Eng().Advance(turnStart + 2000 - Now());
    EXPECT_NEAR(BarX(scene), RED_X - 288, 0.01);

    // Overrun: the computer takes the turn with two moves to make, and the bar slides over.
    Frame();
    Frame();
    EXPECT_EQ(Dump()["turn"], "computer");
    EXPECT_EQ(Dump()["turn_stack"][1], 2);
    Wait(250);
    EXPECT_DOUBLE_EQ(BarX(scene), GREEN_X);
    EXPECT_EQ(Dump()["indicator"]["red_arrow"], 1.0);
}

TEST_F(SceneTest, TheClockLeavesTheBarAloneUpToATenthAndForTheComputer)
{
    GameScene& scene = StartMatch(DIFFICULTY_EXTREME);
    const std::tuple<bool, std::optional<double>, double> cases[] = {
        {false, 0.05, RED_X}, {false, 0.1, RED_X},       {false, std::nullopt, RED_X},
        {true, 0.5, RED_X},   {false, 0.25, RED_X - 72}, {false, 1.0, RED_X - 288},
    };
    for (const auto& [isComputer, fraction, x] : cases)
    {
        scene.Indicator->ProgressBar->SetX(RED_X);
        scene.Indicator->OnTurnClock(isComputer, fraction);
        EXPECT_DOUBLE_EQ(BarX(scene), x) << isComputer << " " << fraction.value_or(-1);
    }
}

TEST_F(SceneTest, ArrowFadesOverlapAndTheLastStartedDecides)
{
    GameScene& scene = StartMatch(DIFFICULTY_NORMAL);
    engine::Image* red = scene.Indicator->RedArrow;
    Wait(300);
    TurnIndicator::FadeIn(red);
    Wait(100);
    TurnIndicator::FadeOut(red);
    Wait(150);
    // The fade-in has ended at 1; the fade-out, started at about one half, still runs.
    EXPECT_GT(red->Alpha(), 0.0);
    EXPECT_LT(red->Alpha(), 1.0);
    Wait(100);
    EXPECT_EQ(red->Alpha(), 0.0);
}

TEST_F(SceneTest, BothArrowsPulseTogetherWithoutEnd)
{
    GameScene& scene = StartMatch(DIFFICULTY_HARD);
    const engine::Image* green = scene.Indicator->GreenArrow;
    const engine::Image* red = scene.Indicator->RedArrow;
    // The first cycle starts with the scene: peak at 200 ms, rest at 400 ms.
    const double start = Now();
    Eng().Advance(start + 200 + FRAME_MS / 2 - Now());
    EXPECT_NEAR(green->XScale(), 2.0, 1e-9);
    EXPECT_NEAR(green->YScale(), 1.7, 1e-9);
    Eng().Advance(start + 400 + FRAME_MS / 2 - Now());
    EXPECT_NEAR(red->XScale(), 1.2, 0.1);
    EXPECT_DOUBLE_EQ(red->XScale(), green->XScale());

    // Still pulsing much later, also while the scene is paused.
    scene.Pause();
    Wait(20000);
    double low = 10, high = 0;
    for (int i = 0; i < 30; ++i)
    {
        Frame();
        low = std::min(low, red->XScale());
        high = std::max(high, red->XScale());
        EXPECT_DOUBLE_EQ(red->YScale() - 1.2, (green->YScale() - 1.2));
    }
    EXPECT_LT(low, 1.3);
    EXPECT_GT(high, 1.9);
}
} // namespace scenetest
