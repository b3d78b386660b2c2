/*
 * Checks the popup shown when time runs out: its images, the lack of any text on the window, its
 * play-again button and the footer place on an Apple device. Each test shows the popup through the
 * factory, then finds parts by child index or engine name.
 */
#include "tests/game/popups/PopupTestFixture.h"

namespace
{
using popuptest::PopupTest;

TEST_F(PopupTest, TimesUpShowsNoTime)
{
    int calls = 0;
    auto popup =
        engine::RefTo(game::TimesUpPopupFactory::Get().Show([&](const engine::TouchEvent&) { ++calls; }));
    EXPECT_DOUBLE_EQ(popup->VisualCords().Height, 532);
    EXPECT_EQ(dynamic_cast<engine::Image*>(popup->Window()->Child(0))->Path(),
              "images/lost_popup/lost_popup_bg.png");
    auto* heading = dynamic_cast<engine::Image*>(popup->Window()->Child(1));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->Path(), "images/timeup_popup/time-up_lost_popup_heading.png");
    EXPECT_DOUBLE_EQ(heading->Y(), -148.5);
    // The cast gives null for anything but a Text, so this proves that no direct child of the
    // window is one.
    for (const auto& child : popup->Window()->Children())
        EXPECT_EQ(dynamic_cast<engine::Text*>(child.get()), nullptr);
    EXPECT_EQ(DumpPopups(),
              nlohmann::json::parse(R"([{"kind":"timesup","text":null,"highscore":false,"page":null}])"));

    auto* button = FindNamed(popup->Window(), "playagain");
    ASSERT_NE(button, nullptr);
    EXPECT_DOUBLE_EQ(button->Y(), 30);
    Open();
    TapObject(*button);
    EXPECT_EQ(calls, 1);
}

TEST_F(PopupTest, TimesUpFooterIconsOnAnAppleDevice)
{
    // Set after the modules are loaded but before Show, so the popup has to look at the flag when
    // it is built.
    game::DeviceHelper::Get().isApple = true;
    auto popup = engine::RefTo(game::TimesUpPopupFactory::Get().Show({}));
    auto* achievements = FindNamed(popup->Window(), "achievements");
    ASSERT_NE(achievements, nullptr);
    EXPECT_DOUBLE_EQ(achievements->X(), 132.5);
    EXPECT_DOUBLE_EQ(achievements->Y(), 178.5);
}
} // namespace
