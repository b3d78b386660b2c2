/*
 * Opens the extreme-mode tutorial popup and checks its layout, its opening event and the two ways
 * of leaving it. ShowTut passes in a callback that counts in mClosed. The closing tests open the
 * popup fully, tap a control, then use the count and the state of the returned reference to follow
 * the close from first tap to removal.
 */
#include "tests/game/popups/PopupTestFixture.h"

namespace
{
using popuptest::PopupTest;

class ExtremeTutTest : public PopupTest
{
  protected:
    // The result is a tracking reference rather than a plain pointer: it tests false once the
    // popup has been removed, which the closing tests rely on after their Wait.
    engine::ObjectRef<game::ExtremeTutPopup> ShowTut()
    {
        game::ExtremeModeTutPopup::Get().Show([this] { ++mClosed; });
        return engine::ObjectRef<game::ExtremeTutPopup>::To(game::ExtremeModeTutPopup::Get().LastPopup());
    }
    int mClosed = 0;
};

TEST_F(ExtremeTutTest, LaysOutTheMessagesAndButton)
{
    auto popup = ShowTut();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Kind, "extreme_tutorial");
    EXPECT_DOUBLE_EQ(popup->VisualCords().Width, 700);
    EXPECT_DOUBLE_EQ(popup->VisualCords().Height, 900);
    auto& info = game::Sheets::Get().Sheet2Info;
    const std::pair<const char*, double> expected[] = {{"ExtremeModeHeading", -325},
                                                       {"ExtremeMode-Msg1", -225},
                                                       {"ExtremeMode-Msg2", -65},
                                                       {"ExtremeMode-Msg3", 95}};
    for (const auto& [name, y] : expected)
    {
        const int frame = *info.GetFrameIndex(name);
        engine::Image* found = nullptr;
        // Images are recognised by their sheet frame, so the order of the window's children does
        // not matter to this test.
        for (const auto& child : popup->Window()->Children())
            if (auto* image = dynamic_cast<engine::Image*>(child.get());
                image && image->FrameIndex() == frame)
                found = image;
        ASSERT_NE(found, nullptr) << name;
        EXPECT_DOUBLE_EQ(found->X(), 0);
        EXPECT_DOUBLE_EQ(found->Y(), y);
        EXPECT_DOUBLE_EQ(found->Width(), info.Frame(frame).DrawnWidth());
    }
    auto* letsPlay = dynamic_cast<game::AtlasButton*>(FindNamed(popup->Window(), "letsplay"));
    ASSERT_NE(letsPlay, nullptr);
    EXPECT_DOUBLE_EQ(letsPlay->Y(), 255);
    EXPECT_DOUBLE_EQ(letsPlay->Width(), 498);
    EXPECT_EQ(DumpPopups()[0]["kind"], "extreme_tutorial");
}

TEST_F(ExtremeTutTest, LetsPlayClosesAndCallsBackOnce)
{
    auto popup = ShowTut();
    Open();
    auto* letsPlay = FindNamed(popup->Window(), "letsplay");
    TapObject(*letsPlay);
    EXPECT_EQ(mClosed, 1);
    EXPECT_TRUE(popup->IsClosing());
    // The popup still exists here, so its close button can be tapped; the count must stay at 1
    // although closing has already begun.
    TapObject(*popup->CloseButton()); // while shrinking
    EXPECT_EQ(mClosed, 1);
    Wait(320);
    EXPECT_FALSE(popup);
}

TEST_F(ExtremeTutTest, CloseButtonRunsTheSameCallback)
{
    auto popup = ShowTut();
    // Sent on opening, whichever way the popup is left afterwards.
    EXPECT_TRUE(HasEvent(Log(), "extreme_tutorial:clicked"));
    Open();
    TapObject(*popup->CloseButton());
    EXPECT_EQ(mClosed, 1);
    Wait(320);
    EXPECT_FALSE(popup);
    EXPECT_EQ(game::ExtremeModeTutPopup::Get().LastPopup(), nullptr);
    // Checked again after removal, since the callback must not run a second time when the
    // animation ends.
    EXPECT_EQ(mClosed, 1);
}
} // namespace
