/*
 * Plays the main screen's footer like a user: it taps named buttons, lets simulated time pass and
 * compares positions, opacity, dumps and logged service calls. The settings button swaps two
 * states. Opening flies the button row aside and then fades in a bar of toggles, and closing runs
 * this in reverse. Log() hands over the entries since its last call, so tests call it once to
 * discard earlier ones before the action they examine.
 */
#include "SceneTestFixture.h"

#include "game/online/GameNetworkHelper.h"
#include "game/popups/FacebookPopupFactory.h"
#include "game/scenes/FooterMenu.h"
#include "game/scenes/MenuSceneFactory.h"

namespace scenetest
{
namespace
{
using json = nlohmann::json;

class FooterMenuTest : public SceneTest
{
  protected:
    // Looks the footer up in the current scene on each call. A reference kept across StartEngine
    // would belong to the old scene, so fetch it again after a restart.
    FooterMenu& Footer()
    {
        auto* menu = dynamic_cast<MenuScene*>(SceneManager::Get().CurrentScene());
        EXPECT_TRUE(menu && menu->Visuals.FooterMenu);
        return *menu->Visuals.FooterMenu;
    }
    // The driver's "menu" dump member: the current main screen's Dump.
    json Menu()
    {
        const auto* menu = dynamic_cast<MenuScene*>(SceneManager::Get().CurrentScene());
        return menu ? menu->Dump() : json(nullptr);
    }
    // The x of the three row buttons: Settings, More Apps, Info.
    std::vector<double> RowX()
    {
        FooterMenu& f = Footer();
        return {f.SettingsButton->X(), f.MoreAppsButton->X(), f.InfoButton->X()};
    }
    std::vector<json> Sounds(const json& log) { return Entries(log, "sfx"); }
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

TEST_F(FooterMenuTest, TheRowAndTheBarSitWhereTheLayoutPutsThem)
{
    struct Case
    {
        Device device;
        double contentW;
        double settings, moreApps, info; // closed
        double settingsOpen, flownOut;
        double rowY; // within the footer group
    };
    // The expected values follow the content width. At 800 the centre is 400, Settings rests 140
    // left of it at 260 and moves to 126.5 when open, while the other two end 60 beyond the right
    // edge at 860. At 900 the same offsets give 310, 176.5 and 960.
    const Case cases[] = {
        {{640, 1136}, 800, 260, 400, 540, 126.5, 860, -80}, // tall
        {{640, 960}, 800, 260, 400, 540, 126.5, 860, -50},
        {{768, 1024}, 900, 310, 450, 590, 176.5, 960, -50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.contentW);
        StartEngine(c.device);
        ASSERT_EQ(Eng().Content().width, c.contentW);
        FooterMenu& f = Footer();
        EXPECT_EQ(RowX(), (std::vector<double>{c.settings, c.moreApps, c.info}));
        EXPECT_EQ(f.OriginalX.Settings, c.settings);
        EXPECT_EQ(f.OriginalX.Info, c.info);
        EXPECT_EQ(f.Y(), c.rowY);
        EXPECT_EQ(f.SettingsButton->Y(), 0);
        EXPECT_DOUBLE_EQ(f.SettingsButton->Normal->XScale(), 1.25);
        EXPECT_FALSE(f.SettingsButton->Pressed->IsVisible());
        EXPECT_EQ(f.SettingsBar->Alpha(), 0);
        EXPECT_EQ(f.SettingsBar->X(), c.contentW / 2 + 60);
        EXPECT_EQ(f.SettingsBar->Y(), 56);
        EXPECT_DOUBLE_EQ(f.SettingsBar->Background->XScale(), 1.35);
        // The bar is drawn above the row.
        EXPECT_EQ(f.Children().back().get(), f.SettingsBar);

        TapNamed("settings");
        // Longer than the whole opening animation, so the values below are resting positions.
        Wait(1500);
        EXPECT_EQ(RowX(), (std::vector<double>{c.settingsOpen, c.flownOut, c.flownOut}));
        EXPECT_EQ(f.SettingsBar->Alpha(), 1);
        EXPECT_EQ(Menu()["bar"], "open");
    }
}

TEST_F(FooterMenuTest, TheBarsControlsFollowOneAnotherFromItsLeftEnd)
{
    for (const char* model : {"Desktop", "iPhone"})
    {
        SCOPED_TRACE(model);
        StartEngine(Device{640, 1136, model});
        SettingsBarGroup& bar = *Footer().SettingsBar;
        // The network button's frame is the device's: 81 wide on Apple, 107 elsewhere.
        const double networkW = (std::string(model) == "iPhone" ? 81 : 107) * 1.35;
        EXPECT_DOUBLE_EQ(bar.GameCenter->Width() * bar.GameCenter->XScale(), networkW);
        // The bar's origin is its centre, so its left end lies at minus half its scaled width,
        // -270.675. The offsets below count from that end, and each control is placed by its own
        // centre, hence the added half widths.
        const double barLeft = -401 * 1.35 / 2;
        const double toggleW = 78 * 1.35;
        // With the 107-wide frame the network button is 144.45 wide, which puts Facebook's left
        // edge at 20 + 144.45 + 15 = 179.45 and Music's at 299.75.
        const double facebookLeft = 20 + networkW + 15;
        const double musicLeft = facebookLeft + toggleW + 15;
        // The sound-effect toggle does not use the 15-unit gap: 112.155 less the toggle's 105.3
        // leaves 6.855.
        const double sfxLeft = musicLeft + 112.155;
        EXPECT_DOUBLE_EQ(bar.GameCenter->X(), barLeft + 20 + networkW / 2);
        EXPECT_DOUBLE_EQ(bar.Facebook->X(), barLeft + facebookLeft + toggleW / 2);
        EXPECT_DOUBLE_EQ(bar.Music->X(), barLeft + musicLeft + toggleW / 2);
        EXPECT_NEAR(bar.SFX->X(), barLeft + sfxLeft + toggleW / 2, 1e-9);
        for (engine::DisplayObject* control :
             std::initializer_list<engine::DisplayObject*>{bar.GameCenter, bar.Facebook, bar.Music, bar.SFX})
            EXPECT_EQ(control->Y(), 0);
    }
}

TEST_F(FooterMenuTest, OpeningFliesTheRowOutThenFadesTheBarInAndClosingReversesIt)
{
    FooterMenu& f = Footer();
    TapNamed("settings");
    EXPECT_EQ(Menu()["bar"], "open");
    Wait(150);
    EXPECT_EQ(f.SettingsBar->Alpha(), 0); // the fade waits 200 ms
    EXPECT_GT(f.MoreAppsButton->X(), 400);
    Wait(300);
    EXPECT_EQ(f.SettingsBar->Alpha(), 1);
    // Flying, they still show; once out (their edges stay 10 units inside the screen) they
    // are hidden, so no sliver of them takes the bar's touches.
    EXPECT_TRUE(f.MoreAppsButton->IsVisible());
    // 1150 ms after the press in total, by which time the row's flight has ended as well.
    Wait(700);
    EXPECT_EQ(RowX(), (std::vector<double>{126.5, 860, 860}));
    EXPECT_FALSE(f.MoreAppsButton->IsVisible());
    EXPECT_FALSE(f.InfoButton->IsVisible());

    TapNamed("settings");
    EXPECT_EQ(Menu()["bar"], "closed");
    Wait(150);
    // The row waits for the fade to end.
    EXPECT_GT(f.SettingsBar->Alpha(), 0);
    EXPECT_EQ(RowX(), (std::vector<double>{126.5, 860, 860}));
    EXPECT_FALSE(f.InfoButton->IsVisible());
    // 250 ms after the closing press the fade is over, and only then does the row start back.
    Wait(100);
    EXPECT_EQ(f.SettingsBar->Alpha(), 0);
    // Flying back, they show again.
    Wait(20);
    EXPECT_TRUE(f.MoreAppsButton->IsVisible());
    EXPECT_TRUE(f.InfoButton->IsVisible());
    Wait(980);
    EXPECT_EQ(RowX(), (std::vector<double>{260, 400, 540}));
}

TEST_F(FooterMenuTest, APressDuringEitherAnimationTurnsItRound)
{
    FooterMenu& f = Footer();
    // Pressed twice quickly: the fade-in never starts, the fade-out runs, the row comes back.
    TapNamed("settings");
    // Still inside the 200 ms before the fade-in starts, with the row in mid-flight.
    Wait(100);
    TapNamed("settings");
    // Taken in mid-flight: the second press has to stop the row here instead of letting it finish
    // or jump.
    const double settingsX = f.SettingsButton->X();
    EXPECT_LT(settingsX, 260);
    Wait(100);
    EXPECT_EQ(f.SettingsButton->X(), settingsX); // held while the bar fades
    Wait(1200);
    EXPECT_EQ(RowX(), (std::vector<double>{260, 400, 540}));
    EXPECT_EQ(f.SettingsBar->Alpha(), 0);

    // Opened, then closed, then opened again during the closing fade: that fade is cancelled
    // and never brings the row back.
    TapNamed("settings");
    Wait(1500);
    TapNamed("settings");
    Wait(100);
    TapNamed("settings");
    // Long enough for a cancelled fade to have brought the row back, had its ending still been
    // acted on.
    Wait(2500);
    EXPECT_EQ(RowX(), (std::vector<double>{126.5, 860, 860}));
    EXPECT_EQ(f.SettingsBar->Alpha(), 1);
    EXPECT_EQ(Menu()["bar"], "open");
}

TEST_F(FooterMenuTest, TheBarsControlsTakeNoTouchWhileItIsTransparent)
{
    FooterMenu& f = Footer();
    // Where the sound-effect toggle is, no row button lies.
    const double x = CentreX(f.SettingsBar->SFX), y = CentreY(f.SettingsBar->SFX);
    Log();
    Tap(x, y);
    Wait(100);
    EXPECT_EQ(Menu()["sfx"], "on");
    EXPECT_TRUE(Sounds(Log()).empty());
    EXPECT_TRUE(SoundFactory::Get().IsSFXEnabled());

    TapNamed("settings");
    Wait(1500);
    // The same point that did nothing before now switches the effects off, so the first tap missed
    // because of the bar's state and not its aim.
    Tap(x, y);
    EXPECT_EQ(Menu()["sfx"], "off");
}

TEST_F(FooterMenuTest, MusicGoesOffAtOnceStaysOffAfterARestartAndComesBackAfterHalfASecond)
{
    TapNamed("settings");
    Wait(1500);
    Log();
    TapNamed("music");
    json log = Log();
    EXPECT_FALSE(Entries(log, "music").empty());
    // Only the last entry matters, since others may come before the stop.
    EXPECT_EQ(Entries(log, "music").back(), json({"music", "stop"}));
    EXPECT_EQ(Menu()["music"], "off");
    EXPECT_EQ(SavedFile()["EnableMusic"], false);
    EXPECT_TRUE(Footer().SettingsBar->Music->Normal->IsVisible()); // the off image

    // Restarts with the data just saved, which shows that the choice is read back from the file
    // and not kept in memory.
    StartEngine(Device{}, SavedFile());
    EXPECT_EQ(Menu()["music"], "off");
    EXPECT_FALSE(Footer().SettingsBar->Music->Pressed->IsVisible());
    // Well past the half second a start would take, so a delayed start would have shown up.
    Wait(1000);
    EXPECT_TRUE(Entries(Log(), "music").empty());

    TapNamed("settings");
    Wait(1500);
    TapNamed("music");
    EXPECT_EQ(Menu()["music"], "on");
    // Nothing has started 400 ms after the press, and the start must be logged by 600 ms.
    Wait(400);
    EXPECT_TRUE(Entries(Log(), "music").empty());
    Wait(200);
    EXPECT_EQ(Entries(Log(), "music"), std::vector<json>{json({"music", "start", "MenuMusic"})});
}

TEST_F(FooterMenuTest, SwitchingEffectsOffStillClicksOnceAndOnAgainIsSilent)
{
    TapNamed("settings");
    Wait(1500);
    Log();
    TapNamed("sfx");
    // The tap that turns effects off is still heard. The music tap after it and the tap that turns
    // them on again are silent, and the next music tap clicks once more.
    EXPECT_EQ(Sounds(Log()), std::vector<json>{json({"sfx", "Button"})});
    EXPECT_EQ(Menu()["sfx"], "off");
    EXPECT_TRUE(Footer().SettingsBar->SFX->Normal->IsVisible());
    TapNamed("music");
    TapNamed("sfx");
    EXPECT_TRUE(Sounds(Log()).empty());
    EXPECT_EQ(Menu()["sfx"], "on");
    TapNamed("music");
    EXPECT_EQ(Sounds(Log()).size(), 1u);
}

TEST_F(FooterMenuTest, TheNetworkButtonConnectsFirstAndThenOpensTheLeaderboards)
{
    // Scripts a player for the headless game network, so that the connection attempt succeeds.
    ASSERT_TRUE(services::HeadlessScript::Get().Set("gamenet", "player Ann"));
    TapNamed("settings");
    Wait(1500);
    Log();
    TapNamed("gamenetwork");
    Wait(200);
    const auto first = Entries(Log(), "gamenet");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0][1], "init");
    // The first press may only connect; showing the leaderboards takes a second press.
    for (const auto& e : first)
        EXPECT_NE(e[1], "show") << e.dump();
    ASSERT_TRUE(GameNetworkHelper::Get().IsConnected());

    TapNamed("gamenetwork");
    Wait(200);
    EXPECT_EQ(Entries(Log(), "gamenet"), std::vector<json>{json({"gamenet", "show", "leaderboards"})});
}

TEST_F(FooterMenuTest, MoreAppsInfoAndFacebookOpenTheirPages)
{
    Log();
    TapNamed("moreapps");
    EXPECT_EQ(Entries(Log(), "url"),
              std::vector<json>{
                  json({"url", "https://www.quillomat.example/download/?g=quillomat-free&c=more-apps"})});

    TapNamed("info");
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0]->Kind, "info");
    // Closed and given a second to leave, so the single popup counted further down is the Facebook
    // one.
    Popups()[0]->Close();
    Wait(1000);

    TapNamed("settings");
    Wait(1500);
    TapNamed("facebook");
    ASSERT_EQ(Popups().size(), 1u);
    EXPECT_EQ(Popups()[0]->Kind, "facebook");
}
} // namespace
} // namespace scenetest
