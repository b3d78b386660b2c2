/*
 * Drives a five-slide carousel with synthetic touches and checks which slide is current, which dot
 * is lit and where slides sit on screen. The helpers read the state back through the child tree,
 * so they depend on the order in which the carousel nests its page, strip and dots. The current
 * slide changes as soon as a gesture ends, while the strip takes time to arrive, so exact
 * positions after a swipe are checked only once the engine has advanced.
 */
#include "engine/ui/Carousel.h"

#include "engine/display/Shapes.h"

#include "engine/display/DisplayTestSupport.h"

namespace engine::test
{
namespace
{
// Five 600 x 500 slides, centred at (400, 600); the indicator dots below them.
class CarouselTest : public DisplayTest
{
  protected:
    Carousel* carousel = nullptr;

    void SetUp() override
    {
        DisplayTest::SetUp();
        carousel = Root().New<Carousel>(600, 500);
        carousel->SetPosition(400, 600);
        for (int i = 1; i <= 5; ++i)
        {
            auto slide = std::make_unique<Group>();
            slide->New<Rect>(580, 480);
            auto dot = std::make_unique<Group>();
            dot->New<Rect>(40, 40)->SetVisible(false); // shown while current
            dot->New<Rect>(26, 26)->SetVisible(false); // shown otherwise
            dot->SetPosition(-120 + 40 * i, 200);
            carousel->AddSlide(std::move(slide), std::move(dot));
        }
    }
    // Both images of a dot start hidden in SetUp, so the check inside the loop also proves that
    // the carousel turned on exactly one of the two.
    int ActiveDots() const
    {
        int active = 0;
        for (int i = 1; i <= 5; ++i)
        {
            auto* dot = static_cast<Group*>(DotOf(i));
            EXPECT_NE(dot->Child(0)->IsVisible(), dot->Child(1)->IsVisible());
            active += dot->Child(0)->IsVisible() ? 1 : 0;
        }
        return active;
    }
    bool DotActive(int i) const { return static_cast<Group*>(DotOf(i))->Child(0)->IsVisible(); }
    DisplayObject* DotOf(int i) const
    {
        // The indicator layer is the carousel's second child, above the clipped page.
        return static_cast<Group*>(carousel->Child(1))->Child(static_cast<size_t>(i - 1));
    }
    // Drags from x0 to x1 at y 600 over `ms`, in frames.
    void Drag(double x0, double x1, double ms)
    {
        Touch(Phase::Began, x0, 600);
        // One move per 60 Hz frame, so 400 ms gives about 24 moves; the minimum of 1 keeps a very
        // short drag from having no move at all.
        const int steps = std::max(1, static_cast<int>(ms / (1000.0 / 60)));
        for (int k = 1; k <= steps; ++k)
            Touch(Phase::Moved, x0 + (x1 - x0) * k / steps, 600);
        Touch(Phase::Ended, x1, 600);
    }
    // Where slide i's centre is on screen now.
    double SlideX(int i) const
    {
        // Slides are numbered from 1 but the strip's children from 0.
        auto* strip = static_cast<Group*>(static_cast<Group*>(carousel->Child(0))->Child(1));
        return strip->Child(static_cast<size_t>(i - 1))->LocalToContent(0, 0).x;
    }
};

TEST_F(CarouselTest, StartsOnTheFirstSlideWithItsDotActive)
{
    EXPECT_EQ(carousel->SlideCount(), 5u);
    EXPECT_EQ(carousel->Current(), 1);
    EXPECT_EQ(ActiveDots(), 1);
    EXPECT_TRUE(DotActive(1));
    EXPECT_DOUBLE_EQ(SlideX(1), 400);
}

TEST_F(CarouselTest, ADotIsAFocusableButtonForItsSlide)
{
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(DotOf(i)->IsFocusable());
    const Bounds dot = DotOf(4)->ContentBounds();
    Tap(dot.left + dot.width / 2, dot.top + dot.height / 2);
    EXPECT_EQ(carousel->Current(), 4);
    EXPECT_TRUE(DotActive(4));
    EXPECT_EQ(ActiveDots(), 1);
}

TEST_F(CarouselTest, ASwipeMovesOneSlideWithAShortAnimationAndTheDotsFollow)
{
    Drag(600, 400, 400); // 200 of 600: a third of the page, slowly
    EXPECT_EQ(carousel->Current(), 2);
    EXPECT_TRUE(DotActive(2));
    EXPECT_EQ(ActiveDots(), 1);
    EXPECT_GT(SlideX(2), 400); // still sliding in
    Eng().Advance(300);
    EXPECT_NEAR(SlideX(2), 400, 0.01);

    Drag(300, 600, 400);
    EXPECT_EQ(carousel->Current(), 1);
    Eng().Advance(300);
    EXPECT_NEAR(SlideX(1), 400, 0.01);
}

TEST_F(CarouselTest, TheStripFollowsTheFingerAndASmallSlowDragSettlesBack)
{
    Touch(Phase::Began, 500, 600);
    Touch(Phase::Moved, 450, 600);
    // The strip moves one to one with the finger: 50 to the left takes the centre from 400 to 350.
    EXPECT_NEAR(SlideX(1), 350, 0.01);
    // Without this pause the release could count as a flick, which turns the page on a short
    // distance too.
    Eng().Advance(1000); // slow
    Touch(Phase::Moved, 440, 600);
    Touch(Phase::Ended, 440, 600); // 60 of 600: 10%
    EXPECT_EQ(carousel->Current(), 1);
    Eng().Advance(300);
    EXPECT_NEAR(SlideX(1), 400, 0.01);
}

TEST_F(CarouselTest, AQuickFlickMovesOneSlide)
{
    // 40 of 600 is under 7%, less than the slow drag that settles back, so it is the speed that
    // turns the page.
    Drag(500, 460, 50);
    EXPECT_EQ(carousel->Current(), 2);
}

TEST_F(CarouselTest, NeverMovesPastTheEndsAndGoToJumps)
{
    Drag(300, 600, 400);
    EXPECT_EQ(carousel->Current(), 1);
    carousel->GoTo(5, false);
    EXPECT_DOUBLE_EQ(SlideX(5), 400);
    EXPECT_TRUE(DotActive(5));
    Drag(600, 300, 400);
    EXPECT_EQ(carousel->Current(), 5);
    // Slide 5 is current already, so this shows that a number past the end leaves the last slide
    // in place.
    carousel->GoTo(9, false);
    EXPECT_EQ(carousel->Current(), 5);
    carousel->Previous();
    EXPECT_EQ(carousel->Current(), 4);
}

TEST_F(CarouselTest, DragsAreMeasuredInTheCarouselsOwnUnitsWhenScaled)
{
    // Screen distances are divided by the scale. Undivided, the first drag would be 100 of 600,
    // nearly 17%, and would turn the page just as the 16% one does.
    carousel->SetScale(1.25, 1.25);
    // 100 content units = 80 carousel units = 13% of the page: not enough.
    Drag(600, 500, 400);
    EXPECT_EQ(carousel->Current(), 1);
    Drag(600, 480, 400); // 96 units = 16%
    EXPECT_EQ(carousel->Current(), 2);
}
} // namespace
} // namespace engine::test
