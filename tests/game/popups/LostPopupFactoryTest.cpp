/*
 * Checks the lost popup's layout and its play-again button, using the common popup fixture
 * directly. The time passed to Show is turned into the displayed text, which is checked both on
 * the text object and in the popup dump.
 */
#include "tests/game/popups/PopupTestFixture.h"

namespace
{
using popuptest::PopupTest;

TEST_F(PopupTest, LostShowsTheTimeSmallerAndLower)
{
    // The time is in milliseconds: 40000 / 1000 gives the "40s" expected below.
    auto popup = engine::RefTo(game::LostPopupFactory::Get().Show(40000, {}));
    EXPECT_DOUBLE_EQ(popup->VisualCords().Height, 622);
    EXPECT_EQ(dynamic_cast<engine::Image*>(popup->Window()->Child(0))->Path(),
              "images/lost_popup/lost_popup_v2_bg.png");
    auto* heading = dynamic_cast<engine::Image*>(popup->Window()->Child(1));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->Path(), "images/lost_popup/lost_popup_heading.png");
    EXPECT_DOUBLE_EQ(heading->Y(), -160.5);
    engine::Text* text = nullptr;
    for (const auto& child : popup->Window()->Children())
        if (auto* t = dynamic_cast<engine::Text*>(child.get()))
            text = t;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "TIME: 40s");
    EXPECT_DOUBLE_EQ(text->FontSize(), 33);
    EXPECT_DOUBLE_EQ(text->Y(), 10);
    auto* button = FindNamed(popup->Window(), "playagain");
    ASSERT_NE(button, nullptr);
    EXPECT_DOUBLE_EQ(button->Y(), 100);
    EXPECT_EQ(DumpPopups(),
              nlohmann::json::parse(R"([{"kind":"lost","text":"TIME: 40s","highscore":false,"page":null}])"));
}

TEST_F(PopupTest, LostPlayAgainClosesThenCallsBackOnce)
{
    int calls = 0;
    auto popup =
        engine::RefTo(game::LostPopupFactory::Get().Show(12340, [&](const engine::TouchEvent&) { ++calls; }));
    Open();
    auto* button = FindNamed(popup->Window(), "playagain");
    TapObject(*button);
    // The popup is still shrinking at this point, so the button exists and receives the second
    // tap, but the callback must not run again.
    TapObject(*button);
    EXPECT_EQ(calls, 1);
    Wait(400);
    EXPECT_FALSE(popup);
}
} // namespace
