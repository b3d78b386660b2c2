#include "services/local/DesktopGameNetworkClient.h"

#include "services/ServicesTestEngine.h"
#include "services/local/GameNetworkViews.h"

#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{
using services::DesktopGameNetworkClient;
using services::GameNetwork;
using services::NetworkPlayer;

class DesktopGameNetworkClientTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        services::Catalogue catalogue;
        catalogue.leaderboards = {{"board-easy", "Easy"}, {"board-hard", "Hard"}};
        catalogue.achievements = {{"ach-30", "Beat the computer in 30s"},
                                  {"ach-5d", "Played everyday for 5 days"}};
        client.SetCatalogue(catalogue);
    }

    // Every text on the overlay layer (alerts, panels, banners), in drawing order.
    std::vector<std::string> OverlayTexts()
    {
        std::vector<std::string> texts;
        servicestest::Walk(eng->GetStage().Overlay(),
                           [&](const engine::DisplayObject& o)
                           {
                               if (auto* t = dynamic_cast<const engine::Text*>(&o))
                                   texts.push_back(t->GetText());
                           });
        return texts;
    }
    bool OverlayHasText(const std::string& text)
    {
        for (const auto& t : OverlayTexts())
            if (t == text)
                return true;
        return false;
    }
    // Taps the named object of the overlay, as a mouse click in the window would.
    void Tap(const std::string& name)
    {
        const engine::DisplayObject* found = nullptr;
        servicestest::Walk(eng->GetStage().Overlay(),
                           [&](const engine::DisplayObject& o)
                           {
                               if (o.Name() == name)
                                   found = &o;
                           });
        ASSERT_NE(found, nullptr) << name;
        const auto b = found->ContentBounds();
        eng->QueueTouch(engine::Phase::Began, b.left + b.width / 2, b.top + b.height / 2);
        eng.Frame();
        eng->QueueTouch(engine::Phase::Ended, b.left + b.width / 2, b.top + b.height / 2);
        eng.Frame();
    }
    std::optional<NetworkPlayer> LoadPlayer()
    {
        std::optional<NetworkPlayer> loaded;
        bool answered = false;
        client.LoadLocalPlayer(
            [&](std::optional<NetworkPlayer> p)
            {
                loaded = p;
                answered = true;
            });
        eng.Frame();
        EXPECT_TRUE(answered);
        return loaded;
    }
    // Signs in on Google Play Games, answering the alert with button `button` (none for 0);
    // the login's answer lands in loginResult, also when it comes later.
    std::optional<bool> LoginPressing(int button)
    {
        loginResult.reset();
        client.Init(GameNetwork::GooglePlayGames, [](bool) {});
        eng.Frame();
        client.Login([this](bool ok) { loginResult = ok; });
        eng.Frame();
        if (button > 0)
            eng->GetAlerts().Press(button);
        eng.Frame();
        return loginResult;
    }
    void Screenshot(const std::string& name)
    {
        const char* dir = std::getenv("QUILLO_SCREENSHOT_DIR");
        const auto file = (dir ? std::filesystem::path(dir) : eng.Docs()) / name;
        const engine::Status shot = eng->Screenshot(file);
        ASSERT_TRUE(shot) << shot.Message();
    }

    std::optional<bool> loginResult;
    servicestest::TestEngine eng;
    DesktopGameNetworkClient client{eng.Docs() / "gamenet.db", "tester"};
};

TEST_F(DesktopGameNetworkClientTest, FirstLoginProposesTheDefaultAliasAndKeepsIt)
{
    EXPECT_FALSE(LoadPlayer()) << "nobody signed in yet";
    client.Init(GameNetwork::GooglePlayGames, [](bool) {});
    eng.Frame();
    std::optional<bool> result;
    client.Login([&](bool ok) { result = ok; });
    eng.Frame();
    const auto alert = eng->GetAlerts().Top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Signed in as tester");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"OK", "Change..."}));
    EXPECT_FALSE(result) << "the login waits for the answer";
    Screenshot("gamenet-signin.png");

    eng->GetAlerts().Press(1);
    EXPECT_EQ(result, true);
    ASSERT_TRUE(LoadPlayer());
    EXPECT_EQ(LoadPlayer()->alias, "tester");

    // Signed in for good: later logins ask nothing.
    std::optional<bool> again;
    client.Login([&](bool ok) { again = ok; });
    eng.Frame();
    EXPECT_EQ(again, true);
    EXPECT_EQ(eng->GetAlerts().Count(), 0u);
}

TEST_F(DesktopGameNetworkClientTest, ChangeOpensTheAliasKeyboard)
{
    std::optional<bool> result;
    client.Init(GameNetwork::GooglePlayGames, [](bool) {});
    eng.Frame();
    client.Login([&](bool ok) { result = ok; });
    eng.Frame();
    eng->GetAlerts().Press(2);
    eng.Frame();
    ASSERT_NE(client.OpenPanel(), nullptr);
    EXPECT_TRUE(OverlayHasText("Choose Your Name"));
    EXPECT_TRUE(OverlayHasText("tester_")) << "the field starts with the proposed alias";
    for (int i = 0; i < 6; ++i)
        Tap("key-back");
    Tap("alias-ok");
    EXPECT_FALSE(result) << "an empty name is not taken";
    Tap("key-case");
    Tap("key-z");
    Tap("key-case");
    Tap("key-o");
    Tap("key-e");
    Tap("key-_");
    Tap("key-2");
    EXPECT_TRUE(OverlayHasText("Zoe_2_"));
    Screenshot("gamenet-alias.png");
    Tap("alias-ok");
    EXPECT_EQ(result, true);
    EXPECT_EQ(client.OpenPanel(), nullptr);
    EXPECT_FALSE(OverlayHasText("Choose Your Name"));
    EXPECT_EQ(LoadPlayer()->alias, "Zoe_2");
}

TEST_F(DesktopGameNetworkClientTest, CancellingLeavesNobodySignedIn)
{
    EXPECT_EQ(LoginPressing(0), std::nullopt);
    eng->GetAlerts().Cancel(eng->GetAlerts().Top()->id);
    EXPECT_EQ(loginResult, false);
    EXPECT_FALSE(LoadPlayer());

    // And from the keyboard's Cancel.
    std::optional<bool> result;
    client.Login([&](bool ok) { result = ok; });
    eng.Frame();
    eng->GetAlerts().Press(2);
    eng.Frame();
    Tap("alias-cancel");
    EXPECT_EQ(result, false);
    EXPECT_FALSE(LoadPlayer());

    // And when a view takes the keyboard's place: the sign-in ends, so the next one asks again.
    result.reset();
    client.Login([&](bool ok) { result = ok; });
    eng.Frame();
    ASSERT_TRUE(eng->GetAlerts().Press(2));
    ASSERT_NE(client.OpenPanel(), nullptr);
    client.ShowAchievements();
    EXPECT_EQ(result, false);
    EXPECT_FALSE(client.IsSigningIn());
}

TEST_F(DesktopGameNetworkClientTest, GameCenterSignsInAtItsStartAndTwoStartsShareOneQuestion)
{
    std::vector<bool> answers;
    client.Init(GameNetwork::GameCenter, [&](bool ok) { answers.push_back(ok); });
    client.Init(GameNetwork::GameCenter, [&](bool ok) { answers.push_back(ok); });
    eng.Frame();
    EXPECT_EQ(eng->GetAlerts().Count(), 1u);
    eng->GetAlerts().Press(1);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_TRUE(LoadPlayer());
}

TEST_F(DesktopGameNetworkClientTest, ScoresAndAchievementsOfTheSignedInPlayerShowInTheViews)
{
    client.SubmitScore("board-easy", 23460);
    client.ReportAchievement("ach-30", 100, true);
    ASSERT_EQ(LoginPressing(1), true);
    ASSERT_TRUE(client.Store().SignedInPlayer());
    const auto me = *client.Store().SignedInPlayer();
    EXPECT_TRUE(client.Store().TopScores("board-easy", 5).empty()) << "nobody to credit before sign-in";

    client.SubmitScore("board-easy", 23460);
    client.SubmitScore("board-easy", 25000);
    client.Store().SubmitScore("board-easy", {"other", "rival"}, 21000, 1);
    client.ReportAchievement("ach-30", 100, true);
    EXPECT_TRUE(OverlayHasText("Achievement unlocked: Beat the computer in 30s"));
    for (int i = 0; i < 200; ++i)
        eng.Frame();
    EXPECT_TRUE(OverlayTexts().empty()) << "the banner goes by itself";
    client.ReportAchievement("ach-30", 100, true);
    EXPECT_TRUE(OverlayTexts().empty()) << "a re-report shows no banner";

    client.ShowLeaderboards(std::nullopt);
    eng.Frame();
    for (const char* text : {"Leaderboards", "Easy", "Hard", "1.  rival", "2.  tester", "23.46s",
                             "You: #2  23.46s", "No scores yet", "You: no score yet"})
        EXPECT_TRUE(OverlayHasText(text)) << text;
    Screenshot("gamenet-leaderboards.png");
    Tap("gamenet-close");
    EXPECT_TRUE(OverlayTexts().empty());

    client.ShowAchievements();
    eng.Frame();
    for (const char* text : {"Achievements", "tester: 1 of 2 unlocked", "Beat the computer in 30s",
                             "Unlocked", "Played everyday for 5 days", "Locked"})
        EXPECT_TRUE(OverlayHasText(text)) << text;
    Screenshot("gamenet-achievements.png");
    client.ShowLeaderboards(std::nullopt);
    EXPECT_FALSE(OverlayHasText("Achievements")) << "one view at a time";
    (void)me;
}

TEST_F(DesktopGameNetworkClientTest, ScoresReadAsSecondsOnEitherNetwork)
{
    EXPECT_EQ(services::GameNetworkViews::FormatScore(23460, GameNetwork::GooglePlayGames), "23.46s");
    EXPECT_EQ(services::GameNetworkViews::FormatScore(2346, GameNetwork::GameCenter), "23.46s");
    const auto alias = DesktopGameNetworkClient::OsUserAlias();
    EXPECT_FALSE(alias.empty());
    EXPECT_EQ(alias.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"),
              std::string::npos);
}
} // namespace

namespace
{
TEST_F(DesktopGameNetworkClientTest, ALongAchievementTitleStaysInsideTheBannersPlate)
{
    services::Catalogue catalogue;
    catalogue.achievements = {{"ach-long", "Played everyday for five days in a row without a single miss"}};
    client.SetCatalogue(catalogue);
    ASSERT_EQ(LoginPressing(1), true);
    client.ReportAchievement("ach-long", 100, true);

    const engine::Text* label = nullptr;
    const engine::RoundedRect* plate = nullptr;
    servicestest::Walk(eng->GetStage().Overlay(),
                       [&](const engine::DisplayObject& o)
                       {
                           if (auto* t = dynamic_cast<const engine::Text*>(&o);
                               t && t->GetText().starts_with("Achievement unlocked"))
                               label = t;
                           if (auto* r = dynamic_cast<const engine::RoundedRect*>(&o); r && label == nullptr)
                               plate = r;
                       });
    ASSERT_NE(label, nullptr);
    ASSERT_NE(plate, nullptr);
    const auto text = label->ContentBounds();
    const auto room = plate->ContentBounds();
    // Clear of the rounded ends, where the border curves in towards the text.
    EXPECT_GE(text.left, room.left + plate->CornerRadius() - 1);
    EXPECT_LE(text.left + text.width, room.left + room.width - plate->CornerRadius() + 1);
    EXPECT_GE(text.top, room.top);
    EXPECT_LE(text.top + text.height, room.top + room.height);
}
} // namespace
