/*
 * Checks that tweens move an object's properties along the engine's clock and report completion
 * once. Each test fills a TweenTo with only the properties it wants moved, hands it to the
 * engine's Tweens, advances frames of 1000/60 ms and reads the object back. Cancelling a tween, or
 * removing its object, ends it without its completion callback.
 */
#include "engine/anim/Tweens.h"

#include "../system/HeadlessEngine.h"

#include "engine/display/Group.h"

#include <vector>

namespace
{
using engine::Easing;
using engine::TweenTo;
using engine::test::HeadlessEngineTest;

class TweensTest : public HeadlessEngineTest
{
  protected:
    // The base class must go first, since it builds the engine whose tree holds the group. mObj is
    // a bare pointer into that tree, so the tests that remove the group do not touch it
    // afterwards.
    void SetUp() override
    {
        HeadlessEngineTest::SetUp();
        mObj = Eng().Root().New<engine::Group>();
    }
    engine::Tweens& Tw() { return Eng().GetTweens(); }
    engine::Group* mObj = nullptr;
};

TEST_F(TweensTest, EveryEasingEndsOnTheExactValuesAndCompletesOnce)
{
    for (Easing e :
         {Easing::Linear, Easing::OutElastic, Easing::InOutExpo, Easing::InOutSine, Easing::InQuart})
    {
        SCOPED_TRACE(static_cast<int>(e));
        // Back to the start for each easing: the one before left the object on the target values,
        // where a tween that moved nothing would pass.
        mObj->SetPosition(0, 0);
        mObj->SetScale(1, 1);
        mObj->SetAlpha(1);
        int done = 0;
        TweenTo to;
        to.x = 123.4;
        to.y = -7;
        to.xScale = 0.3;
        to.yScale = 2.5;
        to.alpha = 0.1;
        to.timeMs = 250;
        to.easing = e;
        to.onComplete = [&] { ++done; };
        Tw().To(mObj, to);
        // Runs 750 ms past the end, so that a second completion or a late change to the values
        // would show.
        Eng().Advance(1000);
        // Compared exactly: the last step has to land on the target itself, not on a sum that
        // rounding leaves slightly off.
        EXPECT_EQ(mObj->X(), 123.4);
        EXPECT_EQ(mObj->Y(), -7);
        EXPECT_EQ(mObj->XScale(), 0.3);
        EXPECT_EQ(mObj->YScale(), 2.5);
        EXPECT_EQ(mObj->Alpha(), 0.1);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(Tw().Count(), 0u);
    }
}

TEST_F(TweensTest, ProgressFollowsTheClockAndUntouchedPropertiesStay)
{
    // Only x gets a target. A tween that also wrote y from its start value would put 50 back over
    // the 70 set half way.
    mObj->SetPosition(0, 50);
    TweenTo to;
    to.x = 100;
    to.timeMs = 100;
    bool done = false;
    to.onComplete = [&] { done = true; };
    Tw().To(mObj, to);
    Eng().Advance(50); // frames 1..3: the last at 50 ms
    EXPECT_NEAR(mObj->X(), 50, 1e-9);
    EXPECT_FALSE(done);
    mObj->SetY(70); // not animated: left alone
    Eng().Advance(50);
    EXPECT_TRUE(done);
    EXPECT_EQ(mObj->Y(), 70);
}

TEST_F(TweensTest, StartValuesAreReadWhenTheDelayEnds)
{
    mObj->SetX(0);
    TweenTo to;
    to.x = 200;
    to.delayMs = 100;
    to.timeMs = 100;
    Tw().To(mObj, to);
    Eng().Advance(50);
    EXPECT_EQ(mObj->X(), 0) << "nothing moves during the delay";
    mObj->SetX(100);
    Eng().Advance(100); // 150 ms: half way from where it was when the delay ended
    // Half way from 100 to 200 is 150; had the start been read when the tween was made, x would be
    // 100 here.
    EXPECT_NEAR(mObj->X(), 150, 1e-9);
}

TEST_F(TweensTest, CancelByHandleAndCancelAllSkipCompletion)
{
    auto* other = Eng().Root().New<engine::Group>();
    int done = 0;
    TweenTo to;
    to.x = 10;
    to.timeMs = 100;
    to.onComplete = [&] { ++done; };
    // One request starts three separate tweens. The handle ends the first, CancelAll the second,
    // and the third completes, so done ends at 1.
    engine::TweenHandle h = Tw().To(mObj, to);
    Tw().To(mObj, to);
    Tw().To(other, to);
    h.Cancel();
    EXPECT_EQ(Tw().Count(), 2u);
    Tw().CancelAll(mObj);
    EXPECT_EQ(Tw().CountOf(mObj), 0u);
    Eng().Advance(200);
    EXPECT_EQ(done, 1); // only the other object's tween
    // No frame ran before the cancelling, so x never left its start.
    EXPECT_EQ(mObj->X(), 0);
    h.Cancel(); // stale: harmless
}

TEST_F(TweensTest, CompletionMayRemoveTheObjectAndStartNewTweens)
{
    auto* second = Eng().Root().New<engine::Group>();
    bool chained = false;
    TweenTo first;
    first.alpha = 0;
    // Both tweens on mObj end at 50 ms, on frame 3. This one was added first, so its completion
    // removes the object while the other is due in the same frame.
    first.timeMs = 50;
    first.onComplete = [&]
    {
        mObj->RemoveSelf();
        TweenTo next;
        next.x = 30;
        next.timeMs = 50;
        next.onComplete = [&] { chained = true; };
        Tw().To(second, next);
    };
    Tw().To(mObj, first);
    // A second tween on the removed object, due later in the same frame, must not run on it.
    TweenTo late;
    late.y = 5;
    late.timeMs = 50;
    bool lateDone = false;
    late.onComplete = [&] { lateDone = true; };
    Tw().To(mObj, late);
    Eng().Advance(500);
    EXPECT_TRUE(chained);
    EXPECT_FALSE(lateDone);
    EXPECT_EQ(second->X(), 30);
}

TEST_F(TweensTest, RemovingTheObjectCancelsItsTweens)
{
    TweenTo to;
    to.x = 10;
    bool done = false;
    to.onComplete = [&] { done = true; };
    // The duration keeps its default, which has to be longer than 100 ms here: a tween finished
    // before the removal would already have set done.
    Tw().To(mObj, to);
    Eng().Advance(100);
    mObj->RemoveSelf();
    Eng().Advance(1000);
    EXPECT_FALSE(done);
    EXPECT_EQ(Tw().Count(), 0u);
}

TEST_F(TweensTest, ZeroDurationJumpsOnTheNextFrame)
{
    TweenTo to;
    to.xScale = 3;
    to.timeMs = 0;
    Tw().To(mObj, to);
    // Starting a tween changes nothing by itself; even a zero duration waits for the next frame.
    EXPECT_EQ(mObj->XScale(), 1);
    Eng().Advance(Frame(1));
    EXPECT_EQ(mObj->XScale(), 3);
}
} // namespace
