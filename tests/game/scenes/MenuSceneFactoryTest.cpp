/*
 * Drives the real main menu through the scene fixture and checks what it shows, where its pieces
 * sit and where its buttons lead. A test either takes the menu the fixture has already brought up
 * or calls StartEngine with a screen size and saved values, then reads the result through the
 * scene's JSON dump or its Visuals pointers. Positions are compared in content units, so expected
 * numbers depend on the content area and not on screen pixels. Restarting the engine or leaving
 * the menu replaces the scene, so pointers into it must be fetched again afterwards.
 */
#include "SceneTestFixture.h"

#include "game/scenes/MenuSceneFactory.h"
#include "game/save/ScoreHelper.h"

#include "engine/display/Image.h"

#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include <algorithm>

namespace scenetest
{
namespace
{
class MenuSceneTest : public SceneTest
{
  protected:
    // Gives null when the current scene is of another type, for instance while a match is running,
    // so callers must check or be sure that the menu is up.
    MenuScene* Menu() { return dynamic_cast<MenuScene*>(SceneManager::Get().CurrentScene()); }
    // Yields JSON null instead of dereferencing a missing menu, which lets a test ask whether the
    // menu has gone with is_null().
    nlohmann::json MenuDump() { return Menu() ? Menu()->Dump() : nlohmann::json(nullptr); }
    // Works from the bounds in content space, so objects with different parents or anchors can be
    // compared directly.
    static double CentreX(const engine::DisplayObject* o)
    {
        const engine::Bounds b = o->ContentBounds();
        return b.left + b.width / 2;
    }
    static double CentreY(const engine::DisplayObject* o)
    {
        const engine::Bounds b = o->ContentBounds();
        return b.top + b.height / 2;
    }
};

TEST_F(MenuSceneTest, FirstStartShowsNoWinsNoBestTimesAndPlaysTheMenuMusic)
{
    ASSERT_NE(Menu(), nullptr);
    nlohmann::json shown = MenuDump();
    // The boxes' bounds on the default 800 x 1420 content area.
    EXPECT_EQ(shown["stats"], nlohmann::json::parse(R"({"wins": [101.5, 1030, 200, 90],
                                                        "best": [438.5, 1010, 320, 130]})"));
    // The bounds are checked above; removing them lets the rest be compared as one whole object,
    // so an unexpected extra key fails too.
    shown.erase("stats");
    EXPECT_EQ(shown, nlohmann::json({{"wins", "0"},
                                     {"best", {"N/A", "N/A", "N/A"}},
                                     {"bar", "closed"},
                                     {"music", "on"},
                                     {"sfx", "on"}}));
    Wait(1000);
    EXPECT_EQ(SoundFactory::Get().DumpMusic()["playing"], "MenuMusic");
}

TEST_F(MenuSceneTest, ShowsTheSavedStatisticsAndSoundSettings)
{
    struct Case
    {
        nlohmann::json save;
        nlohmann::json shown;
    };
    // Wins are summed over the modes (3 + 2 gives 5). Times are saved in milliseconds and shown in
    // seconds with at most two decimals: 23456 becomes 23.46s and 30000 becomes 30s. A mode
    // without a saved time shows N/A.
    const Case cases[] = {
        {{{"WinsEasy", 3}, {"WinsExtreme", 2}, {"BestTimeEasy", 23456}, {"BestTimeHard", 30000}},
         {{"wins", "5"},
          {"best", {"23.46s", "30s", "N/A"}},
          {"bar", "closed"},
          {"music", "on"},
          {"sfx", "on"}}},
        // One decimal keeps no trailing zero.
        {{{"WinsHard", 12},
          {"BestTimeEasy", 23500},
          {"BestTimeExtreme", 61250},
          {"EnableMusic", false},
          {"EnableSFX", false}},
         {{"wins", "12"},
          {"best", {"23.5s", "N/A", "61.25s"}},
          {"bar", "closed"},
          {"music", "off"},
          {"sfx", "off"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.save.dump());
        // Each case needs its own start, because the save is handed over here and the menu is read
        // straight afterwards.
        StartEngine(Device{}, c.save);
        nlohmann::json shown = MenuDump();
        shown.erase("stats");
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(MenuSceneTest, StatisticsSitLowerOnTallScreens)
{
    struct Case
    {
        int screenW, screenH;
        double contentW, contentH, statisticsY;
        bool rowByRule;
    };
    // The statistics' origin is half the content height plus an offset of 350, cut to 297.5 on
    // screens that are not tall. For 480 x 800 that is 667 + 350 = 1017. The 768 x 1024 case also
    // has a 900 wide content area, which tests the right-hand alignment.
    const Case cases[] = {
        {1080, 1920, 800, 1423, 1061.5, true}, // tall: 711.5 + 350
        {640, 960, 800, 1200, 897.5, false},   // not tall: 600 + 350 x 0.85
        {768, 1024, 900, 1200, 897.5, false},
        {480, 800, 800, 1334, 1017, false}, // tall, and the shortest of the tall
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.screenH);
        StartEngine(Device{c.screenW, c.screenH});
        ASSERT_EQ(Eng().Content().width, c.contentW);
        ASSERT_EQ(Eng().Content().height, c.contentH);
        // Taken inside the loop because it refers into the menu of this start only.
        const auto& v = Menu()->Visuals;
        EXPECT_DOUBLE_EQ(v.Statistics->Y(), c.statisticsY);
        EXPECT_EQ(v.Statistics->X(), 0);
        // The panels' centres follow the padding and the heading frames' unscaled width (243).
        const double winsX = PADDING_LEFT + 30 + 243.0 / 2;
        // Measured from the right edge, so this centre moves with the content width while winsX
        // stays put: 598.5 at a width of 800, 698.5 at 900.
        const double bestX = c.contentW - PADDING_RIGHT - 30 - 243.0 / 2;
        EXPECT_DOUBLE_EQ(CentreX(v.YourWins), winsX);
        EXPECT_DOUBLE_EQ(CentreY(v.YourWins), c.statisticsY - 75);
        EXPECT_DOUBLE_EQ(v.YourWins->XScale(), 1.2);
        EXPECT_DOUBLE_EQ(CentreX(v.YourWinsBox), winsX);
        EXPECT_DOUBLE_EQ(CentreY(v.YourWinsBox), c.statisticsY + 15);
        EXPECT_DOUBLE_EQ(CentreX(v.BestTime), bestX);
        EXPECT_DOUBLE_EQ(CentreX(v.BestTimeBox), bestX);
        EXPECT_DOUBLE_EQ(CentreY(v.BestTimeBox), c.statisticsY + 15);
        // The footer group's origin is the height of what it shows above the bottom edge,
        // plus 20, unless the row then meets the statistics: then it is just clear of them.
        const engine::Bounds shown = v.FooterGroup->ShownLocalBounds();
        const double byRule = c.contentH - shown.height + 20;
        // Both boxes share a centre line, so the taller best-time box decides: 65 below the centre
        // against 45. On the first screen that is 1061.5 + 15 + 65 = 1141.5.
        const double statsBottom =
            std::max(v.YourWinsBox->ContentBounds().Bottom(), v.BestTimeBox->ContentBounds().Bottom());
        // shown.top is relative to the group's origin, so subtracting it turns the wanted top edge
        // of the row into a position for that origin.
        EXPECT_DOUBLE_EQ(v.FooterGroup->Y(),
                         std::max(byRule, statsBottom + MenuSceneFactory::STATS_CLEARANCE - shown.top));
        // Tells which of the two limits won. Without it, a change that made the statistics push
        // the row on every screen could still satisfy the maximum above.
        EXPECT_EQ(v.FooterGroup->Y() == byRule, c.rowByRule);
    }
}

TEST_F(MenuSceneTest, PanelsKeepTheirSizesAndTheRowsTheirInsets)
{
    StartEngine(Device{}, {{"BestTimeEasy", 23456}});
    const auto& v = Menu()->Visuals;
    EXPECT_EQ(v.YourWinsBox->Width(), 200);
    EXPECT_EQ(v.YourWinsBox->Height(), 90);
    EXPECT_EQ(v.BestTimeBox->Width(), 320);
    EXPECT_EQ(v.BestTimeBox->Height(), 130);
    for (const engine::RoundedRect* box : {v.YourWinsBox, v.BestTimeBox})
    {
        EXPECT_EQ(box->CornerRadius(), 16);
        EXPECT_EQ(box->StrokeWidth(), 4);
    }
    EXPECT_EQ(v.YourWinsText->FontSize(), 62);
    EXPECT_DOUBLE_EQ(CentreX(v.YourWinsText), CentreX(v.YourWinsBox));
    EXPECT_DOUBLE_EQ(CentreY(v.YourWinsText), CentreY(v.YourWinsBox));

    const engine::Bounds box = v.BestTimeBox->ContentBounds();
    const double origin = v.Statistics->Y();
    const engine::Text* labels[] = {v.BestTimeTextEasy, v.BestTimeTextHard, v.BestTimeTextExtreme};
    const engine::Text* values[] = {v.BestTimeTextEasyValue, v.BestTimeTextHardValue,
                                    v.BestTimeTextExtremeValue};
    const char* names[] = {"EASY", "HARD", "EXTREME"};
    // The first row's centre lies 20 above the statistics' origin, and each later row follows one
    // label height below the one before.
    double rowY = origin - 20;
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(labels[i]->GetText(), names[i]);
        EXPECT_EQ(labels[i]->FontSize(), 32);
        EXPECT_EQ(values[i]->FontSize(), 32);
        EXPECT_DOUBLE_EQ(labels[i]->ContentBounds().left, box.left + 15);
        const engine::Bounds value = values[i]->ContentBounds();
        // Values are aligned by their right edge, so a longer time grows to the left. With the box
        // spanning 438.5 to 758.5, labels start at 453.5 and values end at 743.5.
        EXPECT_DOUBLE_EQ(value.left + value.width, box.left + box.width - 15);
        EXPECT_DOUBLE_EQ(CentreY(labels[i]), rowY);
        EXPECT_DOUBLE_EQ(CentreY(values[i]), rowY);
        rowY += labels[i]->Height();
    }
    EXPECT_EQ(values[0]->GetText(), "23.46s");
}

TEST_F(MenuSceneTest, LogoAndButtonColumnAreCentred)
{
    StartEngine(Device{1080, 1920});
    const double w = Eng().Content().width, h = Eng().Content().height;
    const auto& v = Menu()->Visuals;

    const engine::Bounds logo = v.Logo->ContentBounds();
    EXPECT_NEAR(logo.width, 575, 1e-9);
    EXPECT_NEAR(logo.height, 343, 1e-9);
    EXPECT_DOUBLE_EQ(CentreX(v.Logo), w / 2);
    // The top margin scales with the content height: 0.04 x 1423 = 56.92 here.
    EXPECT_DOUBLE_EQ(logo.top, 0.04 * h);

    const AtlasButton* buttons[] = {v.EasyButton, v.HardButton, v.ExtremeButton};
    const char* names[] = {"easy", "hard", "extreme"};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(names[i]);
        ASSERT_NE(buttons[i], nullptr);
        EXPECT_EQ(buttons[i]->Name(), names[i]);
        EXPECT_EQ(buttons[i]->XScale(), 1.3);
        EXPECT_DOUBLE_EQ(CentreX(buttons[i]), w / 2);
        EXPECT_DOUBLE_EQ(buttons[i]->Y(), 60 + 130 * i);
    }
    // Three 90-high frames at 1.3 from y = 60 to 320: the column is 377 high, from 1.5 down.
    EXPECT_DOUBLE_EQ(v.BodyGroup->Height(), 377);
    // It is the group's origin that is placed, half the column's height above the middle: 711.5 -
    // 188.5 = 523.
    EXPECT_DOUBLE_EQ(v.BodyGroup->Y(), h / 2 - 377.0 / 2);
}

TEST_F(MenuSceneTest, StatisticsAreDrawnAboveEveryOtherPiece)
{
    MenuScene& menu = *Menu();
    const auto& v = menu.Visuals;
    // Children are drawn in index order, so the last one ends up on top. The count is asserted
    // first because the lines below index up to 4.
    ASSERT_EQ(menu.NumChildren(), 5u);
    EXPECT_EQ(menu.Child(0), v.Background);
    EXPECT_EQ(menu.Child(1), v.Logo);
    EXPECT_EQ(menu.Child(2), v.BodyGroup);
    EXPECT_EQ(menu.Child(3), v.FooterGroup);
    EXPECT_EQ(menu.Child(4), v.Statistics);
    const engine::Bounds background = v.Background->ContentBounds();
    EXPECT_EQ(background.left, 0);
    EXPECT_EQ(background.top, 0);
    EXPECT_EQ(background.width, Eng().Content().width);
    EXPECT_EQ(background.height, Eng().Content().height);
}

TEST_F(MenuSceneTest, EachModeButtonStartsItsMatchAndTheMenuGoes)
{
    struct Case
    {
        const char* button;
        Difficulty difficulty;
        nlohmann::json size;
    };
    // Hard and extreme share a 5 by 7 board, so only the difficulty check tells those two matches
    // apart.
    const Case cases[] = {
        {"easy", DIFFICULTY_NORMAL, {4, 5}},
        {"hard", DIFFICULTY_HARD, {5, 7}},
        {"extreme", DIFFICULTY_EXTREME, {5, 7}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        StartEngine(Device{});
        // Must be taken before the tap, while the menu still exists. It turns false once the menu
        // is destroyed, where a plain pointer would be left dangling.
        const auto menu = engine::RefTo(*Menu());
        TapNamed(c.button);
        GameScene* match = GameScene::Current();
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->mDifficulty, c.difficulty);
        EXPECT_EQ(Dump()["size"], c.size);
        EXPECT_FALSE(menu);
        EXPECT_TRUE(MenuDump().is_null());
        const auto sounds = Entries(Log(), "sfx");
        ASSERT_FALSE(sounds.empty());
        // Only the first effect is pinned, so the match may add sounds of its own after the click.
        EXPECT_EQ(sounds.front(), nlohmann::json({"sfx", "Button"}));
    }
}

TEST_F(MenuSceneTest, AWonMatchReturnsToAFreshMenuWithTheNewStatistics)
{
    StartEngine(Device{}, {{"WinsEasy", 3}, {"WinsExtreme", 2}});
    EXPECT_EQ(MenuDump()["wins"], "5");
    // The id is kept rather than the pointer, since the first menu is gone by the time of the
    // comparison.
    const uint64_t firstMenu = Menu()->Id();

    TapNamed("easy");
    GameScene& scene = *GameScene::Current();
    const GameBoard& board = *scene.GameBoard;
    const int last = LineId(board, 1, 1, 2, 1); // closes box (1, 1) alone
    // Everything except one line is already drawn, so a single tap ends the match.
    const Position p = AllDrawnBut(board, {last}, 10);
    ASSERT_TRUE(app::BoardAdapter::ApplyPosition(p.lines, p.boxes));
    Wait(50000); // slower than every fast-win achievement, whose alert would take the next tap
    TapLine(scene, last);
    ASSERT_EQ(Popups().size(), 1u);
    ASSERT_EQ(Popups()[0]->Kind, "won");
    Wait(1000); // the popup has grown to its place
    TapNamed("playagain");
    Wait(1000);

    ASSERT_NE(Menu(), nullptr);
    EXPECT_NE(Menu()->Id(), firstMenu);
    const nlohmann::json shown = MenuDump();
    // The saved 3 + 2 wins plus this one.
    EXPECT_EQ(shown["wins"], "6");
    const std::string best = shown["best"][0];
    EXPECT_EQ(best, MenuSceneFactory::FormatBestTime(ScoreHelper::Get().GetBestTimeEasy()));
    // Only the whole seconds are fixed, as the taps and waits around the 50000 ms add a little.
    // The dot relies on that extra time, because exactly 50000 would be shown as 50s.
    EXPECT_EQ(best.substr(0, 3), "50.");
    // The win was on easy, so the hard time must remain unset.
    EXPECT_EQ(shown["best"][1], "N/A");
}
} // namespace
} // namespace scenetest
