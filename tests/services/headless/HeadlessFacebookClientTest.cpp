/*
 * Checks a client that takes its answers from HeadlessScript and delivers them as events on a
 * later engine frame. Calls are compared with the log drained from the test engine; answers are
 * collected by listeners while the test runs frames by hand. The script is reached through one
 * shared object, so the fixture resets it before and after each test.
 */
#include "services/headless/HeadlessFacebookClient.h"

#include "services/HeadlessScript.h"
#include "services/ServicesTestEngine.h"

#include <gtest/gtest.h>

namespace
{
using nlohmann::json;
using services::FacebookEvent;
using services::FacebookEventKind;
using services::HeadlessScript;

class HeadlessFacebookClientTest : public ::testing::Test
{
  protected:
    void SetUp() override { HeadlessScript::Get().Reset(); }
    void TearDown() override { HeadlessScript::Get().Reset(); }
    void Script(const std::string& service, const std::string& args)
    {
        ASSERT_TRUE(HeadlessScript::Get().Set(service, args));
    }
    services::FacebookClient::Listener Into(std::vector<FacebookEvent>& events)
    {
        return [&events](const FacebookEvent& e) { events.push_back(e); };
    }
    // Declared before the client, so the engine is still there when the client is destroyed.
    servicestest::TestEngine eng;
    services::HeadlessFacebookClient client;
};

TEST_F(HeadlessFacebookClientTest, EveryCallIsRecordedInTheDriversForm)
{
    client.PublishInstall("100000000000001");
    client.Login("100000000000001", {}, {});
    client.Login("100000000000001", {}, {"publish_actions"});
    client.Request("me/feed", "POST", {{"name", "N"}, {"caption", "C"}});
    client.ShowDialog("apprequests", {{"message", "M"}});
    // A braced list made up only of pairs that begin with a string becomes a JSON object, as for
    // the parameters here; the other braced lists become arrays.
    EXPECT_EQ(eng.Drain("facebook"), (std::vector<json>{
                                         {"facebook", "install", "100000000000001"},
                                         {"facebook", "login", json::array()},
                                         {"facebook", "login", {"publish_actions"}},
                                         {"facebook", "post", "me/feed", {{"name", "N"}, {"caption", "C"}}},
                                         {"facebook", "dialog", "apprequests", {{"message", "M"}}},
                                     }));
}

TEST_F(HeadlessFacebookClientTest, AnswersComeNextFrameToTheLatestLoginsListenerAsTheScriptSays)
{
    std::vector<FacebookEvent> first, second;
    client.Login("id", Into(first), {});
    EXPECT_TRUE(first.empty()) << "never inside the call";
    // Set between the two logins, so the first still gets the default success and the second is
    // cancelled, although both are delivered in the same frame.
    Script("facebook", "login cancel");
    client.Login("id", Into(second), {"publish_actions"});
    eng.Frame();
    // Both outcomes reach the listener of the latest login; each was fixed when it was asked.
    EXPECT_TRUE(first.empty());
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].phase, "login");
    EXPECT_EQ(second[1].phase, "loginCancelled");

    second.clear();
    client.Request("me/feed", "POST", {});
    Script("facebook", "request error");
    client.Request("me/feed", "POST", {});
    eng.Frame();
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].kind, FacebookEventKind::Request);
    EXPECT_FALSE(second[0].isError);
    EXPECT_TRUE(second[1].isError);
}

TEST_F(HeadlessFacebookClientTest, TheInvitationDialogReportsTheScriptedAnswerOnce)
{
    std::vector<FacebookEvent> events;
    client.Login("id", Into(events), {});
    eng.Frame();
    events.clear();
    // The friends serve one dialog only: the first gets 111 and 222, with request number 1 and the
    // brackets percent-encoded, and the second gets nothing. The text after "dialog" is passed on
    // as written.
    Script("facebook", "friends 111,222");
    client.ShowDialog("apprequests", {});
    client.ShowDialog("apprequests", {});
    Script("facebook", "dialog request=7&to%5B0%5D=9");
    client.ShowDialog("apprequests", {});
    eng.Frame();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, FacebookEventKind::Dialog);
    EXPECT_EQ(events[0].response, "request=1&to%5B0%5D=111&to%5B1%5D=222");
    EXPECT_EQ(events[1].response, "") << "a dialog closed without anyone chosen";
    EXPECT_EQ(events[2].response, "request=7&to%5B0%5D=9");
}

TEST_F(HeadlessFacebookClientTest, NoAnswerReachesAListenerAfterTheClientIsGone)
{
    bool called = false;
    {
        services::HeadlessFacebookClient gone;
        gone.Login("id", [&called](const FacebookEvent&) { called = true; }, {});
    }
    // The client went before any frame ran, with its answer still due. The second frame would show
    // one that came late.
    eng.Frames(2);
    EXPECT_FALSE(called);
}
} // namespace
