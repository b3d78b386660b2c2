/*
 * Opens the info popup on a test engine and checks its size, layout, carousel, heading link and
 * close button by touching it as a player would. Showing goes through the popup factory, while the
 * carousel is reached through the slider control, which holds it as long as the popup lives. Tests
 * that touch the popup call Open before the first tap or swipe. Effects are read from the journal,
 * which Log empties, so a check covers what happened since the previous call.
 */
#include "tests/game/popups/PopupTestFixture.h"

#include "engine/display/Sprite.h"

#include <algorithm>

namespace
{
using popuptest::PopupTest;

class InfoPopupTest : public PopupTest
{
  protected:
    // The returned reference becomes empty once the popup is removed, so a test can hold it across
    // a close and ask whether the popup is still there.
    engine::ObjectRef<game::Popup> ShowInfo()
    {
        game::InfoPopupFactory::Get().Show();
        return engine::ObjectRef<game::Popup>::To(game::InfoPopupFactory::Get().LastPopup());
    }
    engine::Carousel* Carousel() { return game::SliderControl::Get().CurrentCarousel(); }
    // The indicator groups of the carousel, in slide order.
    std::vector<game::IndicatorButton*> Dots()
    {
        std::vector<game::IndicatorButton*> dots;
        // Walks depth first, so the dots come out in child order. A dot is itself a group but
        // isn't entered, because its children are the two images. The walk starts at the carousel,
        // which therefore has to exist.
        std::function<void(engine::DisplayObject*)> walk = [&](engine::DisplayObject* o)
        {
            if (auto* dot = dynamic_cast<game::IndicatorButton*>(o))
                dots.push_back(dot);
            else if (o->IsGroup())
                for (const auto& child : static_cast<engine::Group*>(o)->Children())
                    walk(child.get());
        };
        walk(Carousel());
        return dots;
    }
    // Which dot shows its active image (1-based), or 0 when none or several do.
    int ActiveDot()
    {
        // Stays 0 until a dot is active, then holds its id, and turns to -1 at a second one. With
        // dots 2 and 4 both active it goes 0, 2, -1 and the result is 0. A dot showing both images
        // or neither also gives 0.
        int active = 0;
        for (auto* dot : Dots())
        {
            const bool on = dot->Child(0)->IsVisible() && !dot->Child(1)->IsVisible();
            const bool off = !dot->Child(0)->IsVisible() && dot->Child(1)->IsVisible();
            if (on)
                active = active ? -1 : dot->id;
            else if (!off)
                return 0;
        }
        return active < 0 ? 0 : active;
    }
    // A horizontal drag across the carousel by `dx` content units.
    void Swipe(double dx)
    {
        // Two moves carry the drag, the first to half the distance, and the wait lets the carousel
        // settle before the slide is read. A negative dx leads to the next slide.
        const engine::Point c = Centre(*Carousel());
        Touch(engine::Phase::Began, c.x, c.y);
        Touch(engine::Phase::Moved, c.x + dx / 2, c.y);
        Touch(engine::Phase::Moved, c.x + dx, c.y);
        Touch(engine::Phase::Ended, c.x + dx, c.y);
        Wait(400);
    }
    static bool HasUrl(const nlohmann::json& log)
    {
        for (const auto& entry : log)
            if (entry.size() == 2 && entry[0] == "url" && entry[1] == "https://www.quillomat.example")
                return true;
        return false;
    }
};

TEST_F(InfoPopupTest, WindowLeavesTwentyUnitsAboveAndBelow)
{
    // Screens of different proportions: the margins and the width must come out the same while the
    // height follows the content.
    for (const auto& [w, h] : {std::pair{640, 1136}, std::pair{768, 1024}, std::pair{1080, 2400}})
    {
        StartEngine(w, h, "Linux");
        auto popup = ShowInfo();
        Open();
        const engine::Bounds b = popup->Window()->Child(0)->ContentBounds();
        EXPECT_NEAR(b.top, 20, 1e-9) << w << "x" << h;
        EXPECT_NEAR(b.top + b.height, Eng().Content().height - 20, 1e-9);
        EXPECT_DOUBLE_EQ(b.width, 795);
        EXPECT_EQ(popup->Kind, "info");
        ASSERT_NE(popup->CloseButton(), nullptr);
    }
}

TEST_F(InfoPopupTest, LaysOutHeadingTitleAndCarousel)
{
    auto popup = ShowInfo();
    // The height of the window without its margins of 20 above and below. Positions inside it are
    // measured from its centre, so its top edge is at -h / 2.
    const double h = Eng().Content().height - 40;
    engine::Image* heading = nullptr;
    for (const auto& child : popup->Window()->Children())
        if (auto* image = dynamic_cast<engine::Image*>(child.get());
            image && image->Path() == "images/info_popup/Heading.png")
            heading = image;
    ASSERT_NE(heading, nullptr);
    // 58 below the window's top plus half of the heading's 256. For h = 1200 that is -600 + 58 +
    // 128 = -414.
    EXPECT_DOUBLE_EQ(heading->Y(), -h / 2 + 58 + 128);
    // The link is the whole heading; the close button in the window's corner lies above it.
    engine::DisplayObject* link = FindNamed(popup->Window(), "heading");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Y(), heading->Y());
    EXPECT_EQ(link->X(), heading->X());
    EXPECT_DOUBLE_EQ(link->Width(), 785);
    EXPECT_DOUBLE_EQ(link->Height(), 256);
    engine::Sprite* title = nullptr;
    for (const auto& child : popup->Window()->Children())
        if (auto* s = dynamic_cast<engine::Sprite*>(child.get()))
            title = s;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->SequenceName(), "HowToPlayText");
    EXPECT_DOUBLE_EQ(title->XScale(), 1.25);
    // Half the heading's height and a gap of 20 below its centre: -414 gives -266.
    EXPECT_DOUBLE_EQ(title->Y(), heading->Y() + 128 + 20);

    engine::Carousel* carousel = Carousel();
    ASSERT_NE(carousel, nullptr);
    auto* group = carousel->Parent();
    EXPECT_EQ(group->Parent(), popup->Window());
    EXPECT_DOUBLE_EQ(group->XScale(), 1.25);
    EXPECT_DOUBLE_EQ(group->Y(), title->Y() + 23 + group->Height() / 1.4);
    EXPECT_EQ(carousel->SlideCount(), 5u);
    EXPECT_EQ(carousel->Current(), 1);

    const auto dots = Dots();
    ASSERT_EQ(dots.size(), 5u);
    // 40 apart and centred on the middle slide.
    const double xs[] = {-80, -40, 0, 40, 80};
    for (size_t i = 0; i < dots.size(); ++i)
    {
        EXPECT_EQ(dots[i]->id, static_cast<int>(i) + 1);
        EXPECT_DOUBLE_EQ(dots[i]->X(), xs[i]);
        EXPECT_DOUBLE_EQ(dots[i]->Y(), 110);
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(dots[i]->Child(0))->SequenceName(), "SliderActive");
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(dots[i]->Child(1))->SequenceName(), "SliderInactive");
    }
    EXPECT_EQ(ActiveDot(), 1);
}

TEST_F(InfoPopupTest, SwipesMoveThroughAllFiveSlidesAndTheDotFollows)
{
    ShowInfo();
    Open();
    for (int slide = 2; slide <= 5; ++slide)
    {
        Swipe(-250);
        EXPECT_EQ(Carousel()->Current(), slide);
        EXPECT_EQ(ActiveDot(), slide);
    }
    // The carousel doesn't wrap round to the first slide.
    Swipe(-250); // no slide past the last
    EXPECT_EQ(Carousel()->Current(), 5);
    Swipe(250);
    EXPECT_EQ(Carousel()->Current(), 4);
    EXPECT_EQ(ActiveDot(), 4);
    Swipe(20); // too short: settles back
    EXPECT_EQ(Carousel()->Current(), 4);
}

TEST_F(InfoPopupTest, HeadingOpensTheHomePageAndLeavesThePopupOpen)
{
    auto popup = ShowInfo();
    Open();
    // Drops what the opening logged, so the address found next comes from the tap.
    Log();
    auto* heading = FindNamed(popup->Window(), "heading");
    TapObject(*heading);
    EXPECT_TRUE(HasUrl(Log()));
    EXPECT_TRUE(popup->IsOpen());

    // Elsewhere on the window, outside the carousel, nothing happens.
    const engine::Bounds window = popup->Window()->Child(0)->ContentBounds();
    Tap(window.left + 15, window.top + window.height - 15);
    // The heading begins 58 below the window's top, so a tap at 15 lies above it even though it is
    // within its width.
    Tap(window.left + 15, window.top + 15);
    EXPECT_FALSE(HasUrl(Log()));
    EXPECT_TRUE(popup->IsOpen());
    // Long enough for a closing popup to be gone, so one that had begun to close would be missing
    // from the dump.
    Wait(500);
    EXPECT_EQ(DumpPopups().size(), 1u);
}

TEST_F(InfoPopupTest, TheWholeHeadingIsTheLinkAndTheCloseButtonWinsWhereTheyMeet)
{
    auto popup = ShowInfo();
    Open();
    Log();
    const engine::Bounds heading = FindNamed(popup->Window(), "heading")->ContentBounds();
    const engine::Bounds close = popup->CloseButton()->ContentBounds();
    // The final tap needs a spot that belongs to both; without an overlap it would prove nothing.
    ASSERT_TRUE(heading.Overlaps(close));
    // Near each end of the heading, where a narrower link once left it dead.
    for (const double x : {heading.left + 3, heading.Right() - 3, heading.left + heading.width / 2})
        for (const double y : {heading.top + heading.height / 2, heading.Bottom() - 3})
        {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            Tap(x, y);
            // Log empties the journal, so each of the six taps has to open the page itself.
            EXPECT_TRUE(HasUrl(Log()));
            EXPECT_TRUE(popup->IsOpen());
        }
    // Where the heading and the close button meet, the button takes the touch.
    const double meetX = std::max(heading.left, close.left) + 2;
    const double meetY = (std::max(heading.top, close.top) + std::min(heading.Bottom(), close.Bottom())) / 2;
    // The point is 2 units inside the left edge of the shared area and halfway down it.
    Tap(meetX, meetY);
    EXPECT_FALSE(HasUrl(Log()));
    EXPECT_FALSE(popup->IsOpen());
}

TEST_F(InfoPopupTest, EveryOpeningSendsTheInstructionsEvent)
{
    ShowInfo();
    EXPECT_TRUE(HasEvent(Log(), "instructions:clicked"));
    ShowInfo();
    // The first check emptied the journal, so this event belongs to the second opening, made
    // without closing the first popup.
    EXPECT_TRUE(HasEvent(Log(), "instructions:clicked"));
}

TEST_F(InfoPopupTest, CloseButtonRemovesIt)
{
    auto popup = ShowInfo();
    Open();
    TapObject(*popup->CloseButton());
    Wait(320);
    EXPECT_FALSE(popup);
    // The slider control must let go of the carousel along with the popup, or it would keep
    // pointing at a removed object.
    EXPECT_EQ(Carousel(), nullptr);
    EXPECT_EQ(DumpPopups(), nlohmann::json::array());
}
} // namespace
