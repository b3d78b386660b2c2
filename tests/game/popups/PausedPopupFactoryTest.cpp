/*
 * Checks the paused popup's layout, its platform-dependent footer and its two buttons. Show takes
 * a resume callback and a menu callback, and the second may be left out. The button tests open the
 * popup, tap by object name and record which callback ran. They also check that the popup is
 * already closing when the resume callback runs, and that it is gone after a wait.
 */
#include "tests/game/popups/PopupTestFixture.h"

namespace
{
using popuptest::PopupTest;

class PausedPopupTest : public PopupTest
{
  protected:
    // Gives null when the window has no object of that name, which the layout test uses to show
    // that the footer icons are absent.
    engine::DisplayObject* Named(const engine::ObjectRef<game::Popup>& popup, const char* name)
    {
        return FindNamed(popup->Window(), name);
    }
};

TEST_F(PausedPopupTest, LaysOutHeadingAndButtons)
{
    auto popup = engine::RefTo(game::PausedPopupFactory::Get().Show([](const engine::TouchEvent&) {}, {}));
    EXPECT_DOUBLE_EQ(popup->VisualCords().Width, 567);
    EXPECT_DOUBLE_EQ(popup->VisualCords().Height, 560);
    EXPECT_EQ(dynamic_cast<engine::Image*>(popup->Window()->Child(0))->Path(),
              "images/resume_popup/resume_popup_bg.png");
    auto* heading = dynamic_cast<engine::Image*>(popup->Window()->Child(1));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->Path(), "images/resume_popup/resume_popup_heading.png");
    EXPECT_DOUBLE_EQ(heading->Y(), -155);
    auto* resume = Named(popup, "resume");
    auto* playAgain = Named(popup, "playagain");
    ASSERT_NE(resume, nullptr);
    ASSERT_NE(playAgain, nullptr);
    EXPECT_DOUBLE_EQ(resume->X(), 0);
    EXPECT_DOUBLE_EQ(resume->Y(), 0);
    EXPECT_DOUBLE_EQ(playAgain->Y(), 85);
    EXPECT_DOUBLE_EQ(resume->Height(), 75);
    // Neither Android nor Apple: no footer icons.
    EXPECT_EQ(Named(popup, "leaderboard"), nullptr);
    EXPECT_EQ(Named(popup, "achievements"), nullptr);
    EXPECT_EQ(DumpPopups(),
              nlohmann::json::parse(R"([{"kind":"paused","text":null,"highscore":false,"page":null}])"));
}

TEST_F(PausedPopupTest, FooterIconsOnAnAndroidDevice)
{
    // Set before Show, since the icons are looked up right after it, with no frame run in between.
    game::DeviceHelper::Get().isAndroid = true;
    auto popup = engine::RefTo(game::PausedPopupFactory::Get().Show({}, {}));
    auto* leader = Named(popup, "leaderboard");
    ASSERT_NE(leader, nullptr);
    EXPECT_DOUBLE_EQ(leader->X(), -132.5);
    EXPECT_DOUBLE_EQ(leader->Y(), 192.5);
}

TEST_F(PausedPopupTest, ResumeClosesFirstThenCallsBackOnce)
{
    std::vector<bool> closingAtCall;
    std::vector<engine::Phase> phases;
    // Declared ahead of Show because the resume callback captures it by reference. The callback
    // runs on a later tap, when the assignment below has already filled it in.
    engine::ObjectRef<game::Popup> popup;
    popup = engine::RefTo(game::PausedPopupFactory::Get().Show(
        [&](const engine::TouchEvent& e)
        {
            // Records the state at the moment of the call: closing has begun, but the popup is not
            // yet removed.
            closingAtCall.push_back(popup->IsClosing() && !popup->IsRemoved());
            phases.push_back(e.phase);
        },
        [](const engine::TouchEvent&) { FAIL() << "menu callback"; }));
    Open();
    auto* resume = Named(popup, "resume");
    const engine::Point at = Centre(*resume);
    Tap(at.x, at.y);
    Tap(at.x, at.y); // pressed again while the popup shrinks
    // A single true element proves two things at once: the callback ran once despite two taps, and
    // it ran after closing had started.
    EXPECT_EQ(closingAtCall, std::vector<bool>{true});
    // The callback receives the event of the finger's release, not of the press.
    EXPECT_EQ(phases, std::vector<engine::Phase>{engine::Phase::Ended});
    Wait(400);
    EXPECT_FALSE(popup);
    EXPECT_EQ(DumpPopups(), nlohmann::json::array());
}

TEST_F(PausedPopupTest, PlayAgainCallsTheMenuCallback)
{
    int resumes = 0, menus = 0;
    auto popup = engine::RefTo(game::PausedPopupFactory::Get().Show(
        [&](const engine::TouchEvent&) { ++resumes; }, [&](const engine::TouchEvent&) { ++menus; }));
    Open();
    TapObject(*Named(popup, "playagain"));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(resumes, 0);
    EXPECT_TRUE(popup->IsClosing());
}

TEST_F(PausedPopupTest, PlayAgainWithoutAMenuCallbackOnlyCloses)
{
    int resumes = 0;
    auto popup =
        engine::RefTo(game::PausedPopupFactory::Get().Show([&](const engine::TouchEvent&) { ++resumes; }));
    Open();
    TapObject(*Named(popup, "playagain"));
    EXPECT_EQ(resumes, 0);
    // The tap still counts as one click even though there is no menu callback to run.
    EXPECT_EQ(Clicks(Log()), 1);
    Wait(400);
    EXPECT_FALSE(popup);
}
} // namespace
