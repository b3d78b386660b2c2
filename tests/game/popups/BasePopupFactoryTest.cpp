/*
 * Checks how popups are built, shown, stacked and closed, and how the buttons and texts made by
 * the same factory behave. The tests drive a headless engine with simulated touches and measured
 * waits, then look at the display tree, the list of open popups and the journal. A popup consists
 * of a backdrop and a window on top of the root; Show animates both, and Close removes the popup
 * after 300 ms. Popups are held through references that become empty once the object is freed, so
 * a test can ask for one after its removal. Positions inside a window are measured from its
 * centre, with negative y pointing up.
 */
#include "tests/game/popups/PopupTestFixture.h"

#include "engine/display/Shapes.h"

namespace
{
using game::BasePopupFactory;
using popuptest::FRAME_MS;
using popuptest::PopupTest;

constexpr const char* WINDOW = "images/resume_popup/resume_popup_bg.png";

class BasePopupTest : public PopupTest
{
  protected:
    // A hit-testable rectangle over the whole screen, below any popup, counting what reaches it.
    void AddScreenBeneath()
    {
        const auto& c = Eng().Content();
        auto* under = Eng().Root().New<engine::Rect>(c.width, c.height);
        // Positions refer to the centre of an object, so half the content size covers the whole
        // screen.
        under->SetPosition(c.width / 2.0, c.height / 2.0);
        under->SetTouchHandler(
            [this](const engine::TouchEvent&)
            {
                // Counts events, not taps: one complete tap adds two, for began and ended.
                // Returning true marks the touch as handled.
                ++mBeneath;
                return true;
            });
    }
    // Returns as soon as Show has been called, so the opening animation is still at its beginning.
    // The caller gets a reference, not a pointer, and can therefore test it after the popup is
    // gone.
    engine::ObjectRef<game::Popup> ShownPopup(double w = 567, double h = 560)
    {
        game::Popup& popup = Factory().CreateBasePopup(WINDOW, w, h);
        popup.Kind = "paused";
        popup.Show();
        return engine::RefTo(popup);
    }
    int mBeneath = 0;
};

TEST_F(BasePopupTest, BuildsBackdropThenWindowOnTopOfTheRoot)
{
    // Gives the root another child, so that being the last one really means lying on top of
    // something.
    AddScreenBeneath();
    auto popup = engine::RefTo(Factory().CreateBasePopup(WINDOW, 567, 560));
    const auto& c = Eng().Content();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Parent(), &Eng().Root());
    // Later children are drawn above earlier ones, so the last child of the root is the topmost
    // object.
    EXPECT_EQ(Eng().Root().Child(Eng().Root().NumChildren() - 1), popup.Get());
    ASSERT_EQ(popup->NumChildren(), 2u);
    EXPECT_EQ(popup->Child(0), popup->Background());
    EXPECT_EQ(popup->Child(1), popup->Window());
    EXPECT_EQ(popup->Background()->Path(), "images/popup-Background.png");
    EXPECT_DOUBLE_EQ(popup->Background()->Width(), c.width);
    EXPECT_DOUBLE_EQ(popup->Background()->Height(), c.height);
    EXPECT_DOUBLE_EQ(popup->Window()->X(), c.width / 2.0);
    EXPECT_DOUBLE_EQ(popup->Window()->Y(), c.height / 2.0);
    // The window is a container; the picture is its first child, and headings and buttons are
    // added to the same container.
    auto* image = dynamic_cast<engine::Image*>(popup->Window()->Child(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Path(), WINDOW);
    EXPECT_DOUBLE_EQ(popup->VisualCords().Width, 567);
    EXPECT_DOUBLE_EQ(popup->VisualCords().Height, 560);
    // Not listed before Show.
    EXPECT_EQ(DumpPopups(), nlohmann::json::array());
}

TEST_F(BasePopupTest, ShowGrowsTheWindowAndFadesInTheBackdrop)
{
    auto popup = ShownPopup();
    // These are the starting values, read before any frame has run: a tenth of full size and an
    // invisible backdrop.
    EXPECT_DOUBLE_EQ(popup->Window()->XScale(), 0.1);
    EXPECT_DOUBLE_EQ(popup->Window()->YScale(), 0.1);
    EXPECT_DOUBLE_EQ(popup->Background()->Alpha(), 0);
    Wait(100);
    EXPECT_GT(popup->Background()->Alpha(), 0);
    EXPECT_LT(popup->Background()->Alpha(), 1);
    // Brings the total to 210 ms, by which time the fade has ended but the window's scaling has
    // not.
    Wait(110);
    EXPECT_DOUBLE_EQ(popup->Background()->Alpha(), 1);
    // Compares for inequality because a spring can stand above 1 as well as below it.
    EXPECT_NE(popup->Window()->XScale(), 1); // still springing
    Wait(600);
    // After 810 ms in all, the scale has to be exactly 1, with no remainder from the spring.
    EXPECT_DOUBLE_EQ(popup->Window()->XScale(), 1);
    EXPECT_DOUBLE_EQ(popup->Window()->YScale(), 1);
    EXPECT_EQ(DumpPopups(),
              nlohmann::json::parse(R"([{"kind":"paused","text":null,"highscore":false,"page":null}])"));
}

TEST_F(BasePopupTest, BackdropSwallowsEveryTouchAndDoesNotClose)
{
    AddScreenBeneath();
    auto popup = ShownPopup();
    Tap(5, 5); // at once, while the backdrop is still transparent
    Open();
    Tap(5, 5);
    const auto& c = Eng().Content();
    Tap(c.width - 5.0, c.height - 5.0);
    Tap(c.width / 2.0, c.height / 2.0); // on the window image itself
    // Far longer than the 300 ms a closing takes, so a tap that had closed the popup would show up
    // in the checks below.
    Wait(1000);
    EXPECT_EQ(mBeneath, 0);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(DumpPopups().size(), 1u);
}

TEST_F(BasePopupTest, RemovedOnce300MsAfterCloseEvenIfClosedAgain)
{
    AddScreenBeneath();
    auto popup = ShownPopup();
    // A second reference to the same popup, to show that a copy is emptied as well.
    const engine::ObjectRef<game::Popup> ref = popup;
    Open();
    // Counted while the popup is open, for the comparison after its removal.
    const size_t before = Eng().Stats().displayObjects;
    popup->Close();
    EXPECT_TRUE(popup->IsClosing());
    Wait(150);
    popup->Close(); // ignored: the first closing goes on
    // Stops one frame short of 300 ms after the first Close. Had the second Close restarted the
    // closing, the popup would outlive the next wait.
    Wait(300 - 150 - FRAME_MS);
    ASSERT_FALSE(popup->IsRemoved());
    const double backdropAlpha = popup->Background()->Alpha();
    EXPECT_GT(backdropAlpha, 0); // its 400 ms fade is cut short
    EXPECT_LT(popup->Window()->XScale(), 1);
    // A closing popup stays listed until it is actually removed.
    EXPECT_EQ(DumpPopups().size(), 1u);
    // Moves from one frame before the 300 ms mark to one frame after it.
    Wait(2 * FRAME_MS);
    // Removed and freed: only the reference is left, and it is empty.
    EXPECT_FALSE(ref);
    EXPECT_EQ(DumpPopups(), nlohmann::json::array());
    EXPECT_TRUE(Factory().OpenPopups().empty());
    EXPECT_LT(Eng().Stats().displayObjects, before);
    // The backdrop's fade had time left to run, so it must have been cancelled along with the
    // popup.
    EXPECT_EQ(Eng().Stats().tweens, 0u);

    // The screen beneath gets touches again.
    Tap(5, 5);
    EXPECT_EQ(mBeneath, 2); // began and ended
}

TEST_F(BasePopupTest, CloseWhileOpeningShrinksFromWhereItIs)
{
    auto popup = ShownPopup();
    Wait(100);
    // At 100 ms the window is still growing, so closing has to take over from a running animation.
    popup->Close();
    Wait(300 - FRAME_MS);
    EXPECT_FALSE(popup->IsRemoved());
    // One frame before removal the window is well on its way down, so the opening no longer pulls
    // it towards full size.
    EXPECT_LT(popup->Window()->XScale(), 0.5);
    Wait(2 * FRAME_MS);
    EXPECT_FALSE(popup);
    Wait(1000); // the opening tween must not come back to a removed window
    EXPECT_EQ(Eng().Stats().tweens, 0u);
}

TEST_F(BasePopupTest, ListsOpenPopupsBottomToTop)
{
    auto first = ShownPopup();
    first->Kind = "paused";
    auto second = ShownPopup();
    second->Kind = "won";
    second->DumpText = "YOUR TIME: 1s";
    second->HighScore = true;
    // The order is that of showing, the oldest at the bottom. A popup whose DumpText was left
    // alone reports null, not an empty string.
    EXPECT_EQ(DumpPopups(),
              nlohmann::json::parse(R"([{"kind":"paused","text":null,"highscore":false,"page":null},
        {"kind":"won","text":"YOUR TIME: 1s","highscore":true,"page":null}])"));
    // Closes the lower of the two, so the list must lose its first entry and keep the upper one.
    first->Close();
    // A little over the 300 ms that a closing lasts.
    Wait(320);
    EXPECT_EQ(DumpPopups().size(), 1u);
    EXPECT_EQ(DumpPopups()[0]["kind"], "won");
}

TEST_F(BasePopupTest, TearingDownTheEngineLeavesHeldReferencesEmpty)
{
    const auto ref = ShownPopup();
    // Nobody called Close: the popup goes down together with the engine's display tree.
    StopEngine();
    EXPECT_FALSE(ref);
    // The factory is asked after the engine has stopped, so its list must not hold on to popups
    // that were freed with it.
    EXPECT_TRUE(Factory().OpenPopups().empty());
}

TEST_F(BasePopupTest, HeadingSitsFortyUnitsBelowTheTopEdge)
{
    auto popup = engine::RefTo(Factory().CreateBasePopup(WINDOW, 567, 560));
    engine::Image* heading = popup->SetHeading("images/resume_popup/resume_popup_heading.png", 391, 170);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->Parent(), popup->Window());
    EXPECT_DOUBLE_EQ(heading->X(), 0);
    // The window is 560 high, so its top edge is at -280. Adding 40 for the gap and 85 for half
    // the heading's height gives -155.
    EXPECT_DOUBLE_EQ(heading->Y(), -155);
    EXPECT_DOUBLE_EQ(heading->Width(), 391);
}

TEST_F(BasePopupTest, CloseableHeadingCentreIsAlwaysMinus250)
{
    const struct
    {
        // The sizes differ widely, to show that neither the window's height nor the heading's has
        // a say here.
        double windowW, windowH, headingW, headingH;
    } cases[] = {{795, 1172, 767, 451}, {700, 900, 300, 60}, {567, 560, 391, 170}};
    for (const auto& c : cases)
    {
        auto popup = engine::RefTo(Factory().CreateCloseableBasePopup(WINDOW, c.windowW, c.windowH));
        engine::Image* heading =
            popup->SetHeading("images/facebook_popup/Heading.png", c.headingW, c.headingH);
        ASSERT_NE(heading, nullptr);
        // Placed as in a plain popup, the first case would give -586 + 40 + 225.5 = -320.5.
        EXPECT_DOUBLE_EQ(heading->Y(), -250) << c.windowH << " " << c.headingH;
        EXPECT_DOUBLE_EQ(heading->X(), 0);
    }
}

TEST_F(BasePopupTest, CloseButtonSitsInTheTopRightCornerAndCallsTheCurrentClose)
{
    auto popup = engine::RefTo(Factory().CreateCloseableBasePopup(WINDOW, 700, 900));
    ASSERT_NE(popup->CloseButton(), nullptr);
    EXPECT_EQ(popup->CloseButton()->Parent(), popup->Window());
    EXPECT_EQ(popup->CloseButton()->Name(), "close");
    // The right edge of a 700 wide window is at 350 and the top edge of a 900 high one at -450;
    // the button's centre lies 40 inside both.
    EXPECT_DOUBLE_EQ(popup->CloseButton()->X(), 350 - 40);
    EXPECT_DOUBLE_EQ(popup->CloseButton()->Y(), -450 + 40);
    EXPECT_DOUBLE_EQ(popup->CloseButton()->Width(), 58);
    EXPECT_DOUBLE_EQ(popup->CloseButton()->Height(), 58);

    // A popup kind that overrides Close gets its own Close from the button.
    struct Counting : game::Popup
    {
        int closes = 0;
        void Close() override
        {
            ++closes;
            // Passes on to the base class, so the popup really closes; without this the checks on
            // IsClosing and on the emptied reference would fail.
            Popup::Close();
        }
    };
    auto& counting = Factory().CreateCloseableBasePopup<Counting>(WINDOW, 700, 900);
    // Taken before the popup closes: afterwards the plain reference `counting` refers to a freed
    // object, and just this one can still be tested.
    const auto ref = engine::RefTo(counting);
    counting.Show();
    Open();
    TapObject(*counting.CloseButton());
    // Reached through the virtual call: a button tied to Popup::Close would leave the count at 0.
    EXPECT_EQ(counting.closes, 1);
    EXPECT_TRUE(counting.IsClosing());
    EXPECT_EQ(Clicks(Log()), 1);
    Wait(320);
    EXPECT_FALSE(ref);
}

// One device setting with the images it should lead to. A null leaderboard means that neither
// button is expected, as the test decides by that field alone.
struct FooterCase
{
    bool android, apple;
    const char* leaderboard; // nullptr: no button
    const char* achievements;
};

// Joins the popup fixture with a parameter, so the tests can use the helpers above and GetParam
// together.
class FooterIconsTest : public BasePopupTest, public ::testing::WithParamInterface<FooterCase>
{
};

TEST_P(FooterIconsTest, GameNetworkButtonsFollowTheDevice)
{
    const FooterCase& c = GetParam();
    // Overwrites the device flags directly, before AddFooterIcons looks at them.
    game::DeviceHelper::Get().isAndroid = c.android;
    game::DeviceHelper::Get().isApple = c.apple;
    auto popup = engine::RefTo(Factory().CreateBasePopup(WINDOW, 567, 560));
    // Remembers the count, so the case without buttons can show that nothing at all was added to
    // the window.
    const size_t before = popup->Window()->NumChildren();
    popup->AddFooterIcons();
    auto* leader = dynamic_cast<engine::Button*>(FindNamed(popup->Window(), "leaderboard"));
    auto* achievements = dynamic_cast<engine::Button*>(FindNamed(popup->Window(), "achievements"));
    if (!c.leaderboard)
    {
        EXPECT_EQ(popup->Window()->NumChildren(), before);
        EXPECT_EQ(leader, nullptr);
        EXPECT_EQ(achievements, nullptr);
        // The factory functions themselves return null on such a device, so other callers have to
        // expect that too.
        EXPECT_EQ(Factory().CreateLeaderBoardButton(), nullptr);
        EXPECT_EQ(Factory().CreateAchievementsButton(), nullptr);
        return;
    }
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(achievements, nullptr);
    // In a 567 by 560 window the outer edge of a 222 wide button is at 132.5 + 111 = 243.5, which
    // is 40 from the side at 283.5. Its lower edge is at 192.5 + 37.5 = 230, which is 50 above the
    // bottom at 280.
    EXPECT_DOUBLE_EQ(leader->X(), -132.5);
    EXPECT_DOUBLE_EQ(leader->Y(), 192.5);
    EXPECT_DOUBLE_EQ(achievements->X(), 132.5);
    EXPECT_DOUBLE_EQ(achievements->Y(), 192.5);
    EXPECT_DOUBLE_EQ(leader->Width(), 222);
    EXPECT_DOUBLE_EQ(leader->Height(), 75);
    auto* leaderImage = dynamic_cast<engine::Image*>(leader->Child(0));
    auto* achievementsImage = dynamic_cast<engine::Image*>(achievements->Child(0));
    ASSERT_NE(leaderImage, nullptr);
    ASSERT_NE(achievementsImage, nullptr);
    EXPECT_EQ(leaderImage->Path(), c.leaderboard);
    EXPECT_EQ(achievementsImage->Path(), c.achievements);
}

TEST_F(BasePopupTest, FooterButtonsOpenTheGameNetwork)
{
    // Without one of the two device flags there would be no footer button to tap.
    game::DeviceHelper::Get().isAndroid = true;
    auto popup = ShownPopup();
    popup->AddFooterIcons();
    Open();
    // Empties the journal, so the next Log holds just what the tap causes.
    Log();
    TapObject(*FindNamed(popup->Window(), "leaderboard"));
    const nlohmann::json log = Log();
    EXPECT_EQ(Clicks(log), 1);
    bool reachedNetwork = false;
    // Any entry of the game network will do; which requests it makes is not the concern of this
    // test.
    for (const auto& entry : log)
        reachedNetwork = reachedNetwork || entry[0] == "gamenet";
    EXPECT_TRUE(reachedNetwork) << log.dump();
    EXPECT_TRUE(popup->IsOpen()); // the footer buttons leave the popup open
}

// Runs through the four combinations of the two flags.
INSTANTIATE_TEST_SUITE_P(Devices, FooterIconsTest,
                         ::testing::Values(FooterCase{false, false, nullptr, nullptr},
                                           FooterCase{true, false, "images/icons/google_leaderboard.png",
                                                      "images/icons/google_achievement.png"},
                                           FooterCase{false, true, "images/icons/iphone_leaderboard.png",
                                                      "images/icons/iphone_achievements.png"},
                                           // Android is asked first.
                                           FooterCase{true, true, "images/icons/google_leaderboard.png",
                                                      "images/icons/google_achievement.png"}));

class ButtonFactoryTest : public BasePopupTest
{
  protected:
    // Puts a button at the screen's centre, where it can be touched.
    template <class T> T* Place(std::unique_ptr<T> button)
    {
        const auto& c = Eng().Content();
        button->SetPosition(c.width / 2.0, c.height / 2.0);
        // The root takes over ownership; the returned pointer stays good until the button is
        // removed.
        return Eng().Root().Add(std::move(button));
    }
    double CX() { return Eng().Content().width / 2.0; }
    double CY() { return Eng().Content().height / 2.0; }
};

TEST_F(ButtonFactoryTest, ImageButtonClicksThenCallsBackOnRelease)
{
    std::vector<engine::TouchEvent> events;
    // Filled from inside the callback, to capture what the journal held at that moment.
    nlohmann::json logAtCallback;
    auto* button = Place(Factory().CreateButton("images/buttons/btn_resume.png", 236, 75,
                                                [&](const engine::TouchEvent& e)
                                                {
                                                    events.push_back(e);
                                                    logAtCallback = Eng().GetJournal().Drain();
                                                }));
    EXPECT_DOUBLE_EQ(button->Width(), 236);
    EXPECT_DOUBLE_EQ(button->Height(), 75);
    Touch(engine::Phase::Began, CX(), CY());
    EXPECT_TRUE(button->IsPressed());
    // Three units are far less than half the button's width of 118, so the finger is still on it.
    Touch(engine::Phase::Moved, CX() + 3, CY());
    EXPECT_TRUE(events.empty());
    // Neither the press nor the move may call back or click; both wait for the release.
    EXPECT_EQ(Clicks(Log()), 0);
    Touch(engine::Phase::Ended, CX() + 3, CY());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, engine::Phase::Ended);
    EXPECT_EQ(Clicks(logAtCallback), 1); // the click had started before the callback ran
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonFactoryTest, ImageButtonShowsTheLowerFrameWhilePressed)
{
    // An empty callback: the change of picture must work without one.
    auto* button = Place(Factory().CreateButton("images/buttons/btn_resume.png", 236, 75, {}));
    ASSERT_EQ(button->NumChildren(), 2u);
    auto* normal = dynamic_cast<engine::Image*>(button->Child(0));
    auto* pressed = dynamic_cast<engine::Image*>(button->Child(1));
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(pressed, nullptr);
    // Both pictures exist from the beginning, and pressing merely swaps which one is visible.
    EXPECT_EQ(normal->FrameIndex(), 1);
    EXPECT_EQ(pressed->FrameIndex(), 2);
    EXPECT_TRUE(normal->IsVisible());
    EXPECT_FALSE(pressed->IsVisible());
    Touch(engine::Phase::Began, CX(), CY());
    EXPECT_FALSE(normal->IsVisible());
    EXPECT_TRUE(pressed->IsVisible());
    Touch(engine::Phase::Ended, CX(), CY());
    EXPECT_TRUE(normal->IsVisible());
}

TEST_F(ButtonFactoryTest, EffectsOffStillCallsBack)
{
    game::SoundFactory::Get().EnableSFX(false);
    int imageCalls = 0, atlasCalls = 0;
    auto* image = Place(Factory().CreateButton("images/buttons/btn_resume.png", 236, 75,
                                               [&](const engine::TouchEvent&) { ++imageCalls; }));
    Tap(CX(), CY());
    // Both buttons are placed at the same spot, so the first one is removed before the second is
    // tested.
    image->RemoveSelf();
    Frame();
    auto& sheets = game::Sheets::Get();
    // The frame is looked up by name and dereferenced, so "LetsPlay" has to exist in the sheet.
    Place(Factory().CreateButton2(sheets.Sheet2, *sheets.Sheet2Info.GetFrameIndex("LetsPlay"),
                                  [&](const engine::TouchEvent&) { ++atlasCalls; }));
    Tap(CX(), CY());
    EXPECT_EQ(imageCalls, 1);
    EXPECT_EQ(atlasCalls, 1);
    // Neither tap may have clicked, since the journal was not read in between.
    EXPECT_EQ(Clicks(Log()), 0);
}

TEST_F(ButtonFactoryTest, AtlasButtonIsGreyOnlyWhileHeld)
{
    auto& sheets = game::Sheets::Get();
    const int frame = *sheets.Sheet2Info.GetFrameIndex("LetsPlay");
    std::vector<engine::Phase> phases;
    std::vector<int> tintAtCallback;
    // Declared ahead of the creation so that the callback can read the tint. It is null until
    // Place returns, which is before the first touch.
    game::AtlasButton* button = nullptr;
    button = Place(Factory().CreateButton2(sheets.Sheet2, frame,
                                           [&](const engine::TouchEvent& e)
                                           {
                                               phases.push_back(e.phase);
                                               tintAtCallback.push_back(button->Tint().r);
                                           }));
    EXPECT_DOUBLE_EQ(button->Width(), 498);
    EXPECT_DOUBLE_EQ(button->Height(), 164);
    EXPECT_EQ(button->Tint().r, 255);

    Touch(engine::Phase::Began, CX(), CY());
    EXPECT_EQ(button->Tint().r, 160);
    EXPECT_EQ(button->Tint().g, 160);
    EXPECT_EQ(button->Tint().b, 160);
    // Well inside the 498 wide button, so the grey has to stay.
    Touch(engine::Phase::Moved, CX() + 10, CY());
    EXPECT_EQ(button->Tint().r, 160);
    EXPECT_TRUE(phases.empty());
    Touch(engine::Phase::Ended, CX() + 10, CY());
    EXPECT_EQ(button->Tint().r, 255);
    EXPECT_EQ(phases, std::vector<engine::Phase>{engine::Phase::Ended});
    // The callback already saw 255: the tint is restored before the call, not after it.
    EXPECT_EQ(tintAtCallback, std::vector<int>{255});
    EXPECT_EQ(Clicks(Log()), 1);

    // Released away from the button: the tint goes, nothing is called.
    Touch(engine::Phase::Began, CX(), CY());
    EXPECT_EQ(button->Tint().r, 160);
    // The release lands near the screen's corner, yet the button still learns of it, or it would
    // stay grey.
    Touch(engine::Phase::Ended, 2, 2);
    EXPECT_EQ(button->Tint().r, 255);
    EXPECT_EQ(phases.size(), 1u);
    EXPECT_EQ(Clicks(Log()), 0);

    button->DoScale(0.8);
    // No frame is run in between: the scale applies at once, and to both axes.
    EXPECT_DOUBLE_EQ(button->XScale(), 0.8);
    EXPECT_DOUBLE_EQ(button->YScale(), 0.8);
}

TEST_F(BasePopupTest, TextUsesTheGameFontAndShowsNumbersInDecimal)
{
    auto text = Factory().CreateText("YOUR WINS", 40);
    EXPECT_EQ(text->GetText(), "YOUR WINS");
    EXPECT_EQ(text->FontName(), "Gotham Black");
    EXPECT_DOUBLE_EQ(text->FontSize(), 40);
    EXPECT_DOUBLE_EQ(text->X(), 0);
    EXPECT_DOUBLE_EQ(text->Y(), 0);
    EXPECT_GT(text->Width(), 0);
    // Numbers are passed without conversion by the caller. Fractions keep the digits they need, so
    // 45.5 stays as it is while 30.0 becomes "30".
    EXPECT_EQ(Factory().CreateText(5, 40)->GetText(), "5");
    EXPECT_EQ(Factory().CreateText(0, 40)->GetText(), "0");
    EXPECT_EQ(Factory().CreateText(45.5, 40)->GetText(), "45.5");
    EXPECT_EQ(Factory().CreateText(30.0, 40)->GetText(), "30");
    // size_t is a type of its own among the arguments, as it is what container sizes come in.
    EXPECT_EQ(Factory().CreateText(size_t{12}, 40)->GetText(), "12");

    StartEngine(640, 1136, "Android");
    // The same font goes by a different name after a start as an Android device: with a hyphen in
    // place of the space.
    EXPECT_EQ(Factory().CreateText("5", 40)->FontName(), "Gotham-Black");
}
} // namespace
