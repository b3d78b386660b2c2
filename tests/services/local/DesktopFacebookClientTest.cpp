#include "services/local/DesktopFacebookClient.h"

#include "services/ServicesTestEngine.h"

#include "engine/display/Text.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using nlohmann::json;
using services::DesktopFacebookClient;
using services::FacebookEvent;

class DesktopFacebookClientTest : public ::testing::Test
{
  protected:
    std::vector<std::string> OverlayTexts()
    {
        std::vector<std::string> texts;
        servicestest::Walk(eng->GetStage().Overlay(),
                           [&](const engine::DisplayObject& o)
                           {
                               if (auto* t = dynamic_cast<const engine::Text*>(&o); t && !o.IsRemoved())
                                   texts.push_back(t->GetText());
                           });
        return texts;
    }
    void Tap(const std::string& name)
    {
        const engine::DisplayObject* found = nullptr;
        servicestest::Walk(eng->GetStage().Overlay(),
                           [&](const engine::DisplayObject& o)
                           {
                               if (o.Name() == name && !o.IsRemoved())
                                   found = &o;
                           });
        ASSERT_NE(found, nullptr) << name;
        const auto b = found->ContentBounds();
        eng->QueueTouch(engine::Phase::Began, b.left + b.width / 2, b.top + b.height / 2);
        eng.Frame();
        eng->QueueTouch(engine::Phase::Ended, b.left + b.width / 2, b.top + b.height / 2);
        eng.Frame();
    }
    bool Shows(const std::string& text)
    {
        for (const auto& t : OverlayTexts())
            if (t == text)
                return true;
        return false;
    }
    servicestest::TestEngine eng;
    DesktopFacebookClient client{"https://fb.example/dialog/"};
    std::vector<FacebookEvent> events;
    services::FacebookClient::Listener listener = [this](const FacebookEvent& e) { events.push_back(e); };
};

TEST_F(DesktopFacebookClientTest, EachLoginAsksForConsentNamingWhatIsAsked)
{
    client.Login("123", listener, {});
    eng.Frame();
    EXPECT_TRUE(Shows("- see your public profile"));
    EXPECT_FALSE(Shows("- post to Facebook for you"));
    EXPECT_TRUE(events.empty()) << "nothing until the player answers";
    Tap("facebook-allow");
    eng.Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, "login");
    EXPECT_EQ(client.OpenPanel(), nullptr);

    client.Login("123", listener, {"publish_actions"});
    eng.Frame();
    EXPECT_TRUE(Shows("- post to Facebook for you"));
    Tap("facebook-cancel");
    eng.Frame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].phase, "loginCancelled");
    EXPECT_FALSE(Shows("- see your public profile"));
}

TEST_F(DesktopFacebookClientTest, PostsAndDialogsOpenTheWebDialogsAndNothingComesBack)
{
    client.Login("100000000000001", listener, {});
    Tap("facebook-allow");
    eng.Frames(2);
    events.clear();
    eng.Drain();

    client.Request("me/feed", "POST",
                   {{"caption", "Can you beat my score? 41.5"}, {"link", "https://a.example/x?y=1"}});
    client.ShowDialog("apprequests", {{"message", "You & me: 'Quillomat'"}});
    eng.Frames(3);
    EXPECT_EQ(
        eng.Drain("url"),
        (std::vector<json>{
            {"url",
             "https://fb.example/dialog/"
             "feed?app_id=100000000000001&caption=Can%20you%20beat%20my%20score%3F%2041.5"
             "&link=https%3A%2F%2Fa.example%2Fx%3Fy%3D1&redirect_uri=https%3A%2F%2Fa.example%2Fx%3Fy%3D1"},
            {"url", "https://fb.example/dialog/apprequests?app_id=100000000000001"
                    "&message=You%20%26%20me%3A%20%27Quillomat%27"},
        }));
    EXPECT_TRUE(events.empty()) << "a web dialog answers a web page, not the program";

    // Any other graph request needs an SDK's token: it fails, as an error event.
    client.Request("me/friends", "GET", {});
    eng.Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].isError);
}

TEST_F(DesktopFacebookClientTest, ANewLoginReplacesAnUnansweredOne)
{
    client.Login("1", listener, {});
    client.Login("1", listener, {"publish_actions"});
    eng.Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, "loginCancelled");
    Tap("facebook-allow");
    eng.Frame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].phase, "login");
}
} // namespace
