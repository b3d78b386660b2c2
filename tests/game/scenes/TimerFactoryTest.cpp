#include "game/scenes/SceneTestFixture.h"

// The match timer as its scene drives it: the scene's state and end of match are real.
namespace scenetest
{
class MatchTimerTest : public SceneTest
{
};

TEST_F(MatchTimerTest, TimeOverComesAtTheFirstTickAfter119Seconds)
{
    GameScene& scene = StartMatch(DIFFICULTY_NORMAL);
    const double created = scene.Timer->StartingTime;
    Log();
    Wait(100000);
    // Frames of the virtual clock fall on 119 s exactly; single steps just either side of it
    // show the rule itself: a second left is not yet under a second.
    Eng().StepTo(created + 118999);
    EXPECT_EQ(Dump()["timer"], "00:01");
    Eng().StepTo(created + 119000);
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(Dump()["timer"], "00:01");
    Eng().StepTo(created + 119001);
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0]->Kind, "timesup");
    EXPECT_EQ(scene.GameStatusPopupWindow.Get(), Popups()[0]);
    EXPECT_EQ(Dump()["timer"], "00:00");
    EXPECT_EQ(Dump()["state"], "paused");

    const auto log = Log();
    EXPECT_TRUE(Entries(log, "analytics").empty());
    EXPECT_EQ(Entries(log, "tag"),
              std::vector<nlohmann::json>{nlohmann::json::array({"tag", "lost:easy", 1})});
    EXPECT_EQ(SavedFile()["Stats"]["Easy"]["Lost"], 1);
    Wait(10000);
    EXPECT_EQ(Popups().size(), 1u);
}

TEST_F(MatchTimerTest, ALongFrameStillShowsZeroAndEndsTheMatchOnce)
{
    GameScene& scene = StartMatch(DIFFICULTY_HARD);
    Frame();
    scene.Timer->StartingTime -= 500000; // as if one frame had lasted minutes
    Frame();
    Frame();
    EXPECT_EQ(Dump()["timer"], "00:00");
    EXPECT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Stat("Hard", "Lost"), 1);
}

TEST_F(MatchTimerTest, A30SecondPauseEndsTheMatch30SecondsLater)
{
    GameScene& scene = StartMatch(DIFFICULTY_NORMAL);
    const double created = Now();
    Wait(10000);
    TapNamed("pause");
    EXPECT_EQ(Dump()["state"], "paused");
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0]->Kind, "paused");
    const double shownAtPause = scene.Timer->TimeLeft();
    Wait(30000);
    EXPECT_EQ(scene.Timer->TimeLeft(), shownAtPause);
    TapNamed("resume");
    EXPECT_EQ(Dump()["state"], "running");
    EXPECT_NEAR(scene.Timer->TimeLeft(), shownAtPause, 2 * FRAME_MS);

    while (!scene.GameStatusPopupWindow && Now() < created + 200000)
        Frame();
    ASSERT_TRUE(scene.GameStatusPopupWindow);
    EXPECT_EQ(scene.GameStatusPopupWindow->Kind, "timesup");
    // 119 s of play plus the pause (measured from tick to tick: within a few frames).
    EXPECT_NEAR(Now() - created, 149000, 4 * FRAME_MS);
}

} // namespace scenetest
