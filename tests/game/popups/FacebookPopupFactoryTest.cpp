/*
 * Drives the Facebook popup through real touches and checks its layout, its post and invite
 * buttons and the areas that must not react. Open shows the popup, waits out the animation and
 * empties the log, so whatever a test later finds in the log comes from its own taps. The buttons
 * are judged by their effects, namely alerts and logged dialogs, while the popup itself has to
 * stay open until its close button is tapped.
 */
#include "game/scenes/SceneTestFixture.h"

#include "game/popups/FacebookPopupFactory.h"

namespace scenetest
{
namespace
{
using json = nlohmann::json;

class FacebookPopupTest : public SceneTest
{
  protected:
    FacebookPopup* Open()
    {
        FacebookPopupFactory::Get().Show();
        Wait(1000); // the opening animation
        // Reading the log also clears it, which drops the entries made by the opening.
        Log();
        return FacebookPopupFactory::Get().LastPopup();
    }
    static engine::Point Centre(const engine::DisplayObject* o)
    {
        const engine::Bounds b = o->ContentBounds();
        return {b.left + b.width / 2, b.top + b.height / 2};
    }
};

TEST_F(FacebookPopupTest, LaysOutHeadingTextAndTheTwoButtonsDownTheWindow)
{
    auto popup = Open();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Kind, "facebook");
    EXPECT_EQ(popup->VisualCords().Width, 795);
    EXPECT_EQ(popup->VisualCords().Height, 1172);
    ASSERT_TRUE(popup->CloseButton());
    struct Piece
    {
        const engine::DisplayObject* object;
        double y, width, height;
    };
    const Piece pieces[] = {
        {popup->Heading, -280, 767, 451},
        {popup->Text, 106.5, 732, 242},
        {popup->InviteLayer, 247.5, 708, 137},
        {popup->PostLayer, 404.5, 510, 130},
    };
    // The pieces must be direct children of the window, so each Y is measured in the window's own
    // coordinates.
    for (const Piece& p : pieces)
    {
        SCOPED_TRACE(p.y);
        ASSERT_TRUE(p.object);
        EXPECT_EQ(p.object->Parent(), popup->Window());
        EXPECT_EQ(p.object->X(), 0);
        EXPECT_DOUBLE_EQ(p.object->Y(), p.y);
        EXPECT_DOUBLE_EQ(p.object->Width(), p.width);
        EXPECT_DOUBLE_EQ(p.object->Height(), p.height);
    }
}

TEST_F(FacebookPopupTest, EachReleaseCallsTheHelperOnceAndThePopupStaysOpen)
{
    auto popup = Open();
    // No best time: every post answers with the Warning alert.
    for (int i = 0; i < 3; ++i)
    {
        TapNamed("post");
        ASSERT_TRUE(Eng().GetAlerts().Top());
        EXPECT_EQ(Eng().GetAlerts().Top()->title, "Warning");
        // A count of 1 in every round shows that one tap raises one alert and that the previous
        // one is gone.
        EXPECT_EQ(Eng().GetAlerts().Count(), 1u);
        // The alert has to be dismissed before the next round, otherwise the count would grow.
        ASSERT_TRUE(Eng().GetAlerts().Press(1));
        Frame();
    }
    for (int i = 0; i < 2; ++i)
    {
        TapNamed("invite");
        Wait(200);
    }
    const auto facebook = Entries(Log(), "facebook");
    size_t dialogs = 0;
    for (const auto& e : facebook)
        dialogs += e[1] == "dialog";
    // Three posts and two invites were tapped, so exactly two dialogs means that each invite
    // opened one and the posts opened none.
    EXPECT_EQ(dialogs, 2u);
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0], popup);
    EXPECT_FALSE(popup->IsClosing());
}

TEST_F(FacebookPopupTest, TouchesOnTheBackdropHeadingOrTextDoNothing)
{
    auto popup = Open();
    const engine::Point heading = Centre(popup->Heading), text = Centre(popup->Text);
    for (const engine::Point& p : {engine::Point{5, 5}, heading, text})
        Tap(p.x, p.y);
    // Gives a delayed reaction time to appear before the log, alerts and popup are checked.
    Wait(500);
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(Eng().GetAlerts().Top());
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_FALSE(popup->IsClosing());

    TapNamed("close");
    Wait(1000);
    EXPECT_TRUE(Popups().empty());
}
} // namespace
} // namespace scenetest
