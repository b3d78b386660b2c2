/*
 * Runs the score post and the friend invitation against a scripted service and checks the log, the
 * alerts and the save file. A test writes a save with StartWith, sets the service's answers with
 * Script, calls ShowPostScore or ShowInvite, and lets Settle run the frames in which the answers
 * arrive. Both actions first need two logins, one plain and one asking to publish. Once both
 * succeed, Loaded is set and later calls go straight to their request.
 */
#include "game/online/ServiceModulesTest.h"

#include "game/online/FacebookHelper.h"
#include "game/save/ScoreHelper.h"

namespace servicemodules
{
namespace
{
using json = nlohmann::json;

class FacebookHelperTest : public ServiceModulesTest
{
  protected:
    // Begins a fresh run on the given save. The old run is stopped before its file is replaced,
    // and the helpers are loaded once the new run is up. Null leaves no save file at all, while an
    // empty object writes a file without any values. The last call empties the log of start-up
    // entries.
    void StartWith(const json& save)
    {
        StopRun();
        std::error_code ec;
        std::filesystem::remove(SaveFile(), ec);
        if (!save.is_null())
            WriteSave(save.dump());
        StartRun();
        game::ScoreHelper::Load();
        game::FacebookHelper::Load();
        ServiceLog();
    }
    void TearDown() override
    {
        // The helpers are unloaded in the reverse of their loading order, before the base class
        // ends the run.
        game::FacebookHelper::Unload();
        game::ScoreHelper::Unload();
        ServiceModulesTest::TearDown();
    }
    static game::FacebookHelper& Facebook() { return game::FacebookHelper::Get(); }
    void Script(const std::string& line)
    {
        // Splits at the first space only: "facebook login cancel" becomes the key "facebook" and
        // the value "login cancel".
        const auto space = line.find(' ');
        ASSERT_TRUE(services::HeadlessScript::Get().Set(line.substr(0, space), line.substr(space + 1)))
            << line;
    }
    // Enough frames for both logins and the answer that follows them.
    void Settle() { Frames(6); }
    // Keeps the entries whose first element is the given kind, in their logged order, so a test
    // can ignore the other services.
    std::vector<json> Kind(const std::vector<json>& log, const std::string& kind)
    {
        std::vector<json> out;
        for (const auto& e : log)
            if (e[0] == kind)
                out.push_back(e);
        return out;
    }
    static std::string Site() { return game::Settings::Get().String("facebook.siteUrl"); }
    static std::string Host() { return game::Settings::Get().String("facebook.siteHost"); }
    static std::string Picture() { return game::Settings::Get().String("facebook.pictureUrl"); }
    // The post carries its actions as JSON text inside a string field, so this builds text and not
    // a JSON object.
    static std::string Actions() { return R"({"name":"Visit","link":")" + Site() + R"("})"; }
};

TEST_F(FacebookHelperTest, TheFirstPostLogsInTwiceAndPostsTheHardTimeThenASecondPostGoesStraightOut)
{
    // Times are saved in milliseconds: 41500 is posted as 41.5. The hard time is chosen although
    // the easy one is shorter.
    StartWith({{"BestTimeHard", 41500}, {"BestTimeEasy", 20000}});
    Facebook().ShowPostScore();
    Settle();
    const json post = {
        {"name", "High score in Quillomat "},
        {"link", Site()},
        {"message",
         "I just achieved 41.5 playing 'Quillomat' in Hard mode. Download for FREE iPhone & Android at " +
             Host()},
        {"caption", "Can you beat my score? 41.5"},
        {"description",
         "Quillomat is a really fun puzzle game. Download FREE for iPhone & Android at " + Host()},
        {"picture", Picture()},
        {"actions", Actions()},
    };
    // The order matters: the plain login asks for no permissions, the second asks for
    // publish_actions, and only then is the post sent. The alert and the event follow its answer.
    EXPECT_EQ(ServiceLog(), (std::vector<json>{
                                {"facebook", "login", json::array()},
                                {"facebook", "login", {"publish_actions"}},
                                {"facebook", "post", "me/feed", post},
                                {"alert", "Thank you!"},
                                {"analytics", "score:post", 41.5, "Hard"},
                            }));
    // The log holds only the alert's title, so its text and button are read from the alert itself.
    const auto alert = Eng().GetAlerts().Top();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "Your highscore is posted on facebook!");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"Okay"});
    EXPECT_TRUE(Facebook().Loaded);

    Facebook().ShowPostScore();
    Settle();
    const auto again = ServiceLog();
    // The post is the only Facebook entry and the first in the log, so no login was repeated.
    EXPECT_TRUE(Kind(again, "facebook").size() == 1 && again[0][1] == "post") << json(again).dump();
}

TEST_F(FacebookHelperTest, TheTimePostedIsHardsElseEasysAndNeverExtremes)
{
    struct Case
    {
        json save;
        std::optional<json> analytics; // none: the Warning alert
    };
    // A hard time would come first, then easy; extreme is never used, even when it is shorter. The
    // second case shows rounding to two decimals: 23456 ms is 23.456 s and is reported as 23.46.
    const Case cases[] = {
        {{{"BestTimeEasy", 20000}, {"BestTimeExtreme", 15000}}, json{"analytics", "score:post", 20, "Easy"}},
        {{{"BestTimeEasy", 23456}}, json{"analytics", "score:post", 23.46, "Easy"}},
        {{{"BestTimeExtreme", 15000}}, std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.save.dump());
        StartWith(c.save);
        Facebook().ShowPostScore();
        Settle();
        const auto log = ServiceLog();
        if (c.analytics)
        {
            EXPECT_EQ(Kind(log, "analytics"), std::vector<json>{*c.analytics});
            continue;
        }
        // The whole log is compared: with no time to post, the warning comes up before any login
        // is tried.
        EXPECT_EQ(log, std::vector<json>{json({"alert", "Warning"})});
        const auto alert = Eng().GetAlerts().Top();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message, "Your haven't played the game yet!");
        EXPECT_EQ(alert->buttons, std::vector<std::string>{"Okay"});
    }
}

TEST_F(FacebookHelperTest, AFailedLoginAtEitherStepEndsQuietlyAndTheNextAttemptLogsInAgain)
{
    StartWith({{"BestTimeHard", 41500}});
    Script("facebook login cancel");
    Facebook().ShowPostScore();
    Settle();
    EXPECT_EQ(ServiceLog(), std::vector<json>{json({"facebook", "login", json::array()})});
    EXPECT_FALSE(Facebook().Loaded);

    // The first login completes; the one asking to publish, made a frame later, is cancelled.
    Script("facebook login ok");
    Facebook().ShowInvite();
    // No frame has run since ShowInvite, so the first login has already taken its "ok" and only
    // the second one meets the cancel.
    Script("facebook login cancel");
    Settle();
    EXPECT_EQ(ServiceLog(), (std::vector<json>{{"facebook", "login", json::array()},
                                               {"facebook", "login", {"publish_actions"}}}));
    EXPECT_FALSE(Facebook().Loaded);
    EXPECT_FALSE(Eng().GetAlerts().Top());

    Script("facebook login ok");
    Facebook().ShowPostScore();
    Settle();
    // Two logins and the post. The plain login that succeeded in the half-finished attempt is not
    // remembered, so both steps are repeated.
    EXPECT_EQ(Kind(ServiceLog(), "facebook").size(), 3u);
    EXPECT_TRUE(Facebook().Loaded);
}

TEST_F(FacebookHelperTest, AGraphRequestErrorShowsNoThanksAndSendsNoEvent)
{
    StartWith({{"BestTimeHard", 41500}});
    Script("facebook request error");
    Facebook().ShowPostScore();
    Settle();
    const auto log = ServiceLog();
    // Both logins and the post itself are logged. The error comes only in the answer, and the
    // alert and the event depend on that answer.
    EXPECT_EQ(Kind(log, "facebook").size(), 3u);
    EXPECT_TRUE(Kind(log, "alert").empty());
    EXPECT_TRUE(Kind(log, "analytics").empty());
}

TEST_F(FacebookHelperTest, TheInvitationDialogAppendsOnlyNewFriendsAndSaves)
{
    StartWith({{"FacebookInvites", {"111"}}});
    // The service answers with one friend already in the save and one new one, so only 222 is
    // appended.
    Script("facebook friends 111,222");
    Facebook().ShowInvite();
    Settle();
    const json invitation = {
        {"name", "Quillomat"},
        {"link", Site()},
        {"message",
         "You should download this game! 'Quillomat' Download for FREE iPhone & Android at " + Host()},
        {"caption", " Lets Play 'Quillomat'"},
        {"description", "'Quillomat' download for FREE iPhone & Android at " + Host()},
        {"picture", Picture()},
        {"actions", Actions()},
    };
    EXPECT_EQ(ServiceLog(), (std::vector<json>{
                                {"facebook", "login", json::array()},
                                {"facebook", "login", {"publish_actions"}},
                                {"facebook", "dialog", "apprequests", invitation},
                                {"analytics", "fb:friends:invite", nullptr, nullptr},
                            }));
    EXPECT_EQ(SaveOnDisk()["FacebookInvites"], json({"111", "222"}));
    // Two friends are below the five needed, so the key is not written at all, not even as false.
    EXPECT_FALSE(SaveOnDisk().contains("FacebookInvitesComplete"));
}

TEST_F(FacebookHelperTest, EmptyOrMalformedAnswersAddNobodyButStillCountAsAnInvitation)
{
    // The fields are URL-encoded: to%5B0%5D is to[0]. An id such as 33x is refused whole and not
    // cut down to 33. The last id has 21 digits, more than a 64-bit integer can hold, and is
    // refused as well.
    const char* answers[] = {
        nullptr, // the dialog closed without anyone chosen
        "dialog request=1&to%5B0%5D=33x&to%5B1%5D=44x",
        "dialog to%5B0%5D=123456789012345678901",
    };
    for (const char* answer : answers)
    {
        SCOPED_TRACE(answer ? answer : "closed");
        StartWith({{"FacebookInvites", {"111"}}});
        if (answer)
            Script(std::string("facebook ") + answer);
        Facebook().ShowInvite();
        Settle();
        // The event counts the closed dialog, not the friends found, so it is sent even when
        // nobody is added.
        EXPECT_EQ(Kind(ServiceLog(), "analytics"),
                  std::vector<json>{json({"analytics", "fb:friends:invite", nullptr, nullptr})});
        EXPECT_EQ(SaveOnDisk()["FacebookInvites"], json({"111"}));
    }

    // Absent, the list is made, empty.
    StartWith(nullptr);
    Facebook().ShowInvite();
    Settle();
    EXPECT_EQ(SaveOnDisk()["FacebookInvites"], json::array());
}

TEST_F(FacebookHelperTest, AMalformedFieldCostsOnlyItsOwnFriend)
{
    StartWith({{"FacebookInvites", {"111"}}});
    // Decoded, the answer holds to[0]=222, to[1]=abc and to[2]=333. Reading goes on after the bad
    // middle field, so 333 is still added.
    Script("facebook dialog request=1&to%5B0%5D=222&to%5B1%5D=abc&to%5B2%5D=333");
    Facebook().ShowInvite();
    Settle();
    EXPECT_EQ(SaveOnDisk()["FacebookInvites"], json({"111", "222", "333"}));
}

TEST_F(FacebookHelperTest, FiveInvitedFriendsEarnSocialKingOnce)
{
    // Four saved friends and two new ones jump from 4 to 6 without stopping at 5, so the award has
    // to come for five or more and not for exactly five.
    StartWith({{"FacebookInvites", {"1", "2", "3", "4"}}});
    Script("facebook friends 5,6");
    Facebook().ShowInvite();
    Settle();
    auto log = ServiceLog();
    EXPECT_EQ(Kind(log, "alert"), std::vector<json>{json({"alert", "Achievement: Social King / Queen"})});
    json saved = SaveOnDisk();
    EXPECT_EQ(saved["FacebookInvites"], json({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(saved["FacebookInvitesComplete"], true);
    EXPECT_EQ(saved["Achievements"]["SocialKing"], true);

    // The dialog opens at once now that the login is done; more friends award nothing again.
    Script("facebook friends 7,8");
    Facebook().ShowInvite();
    Settle();
    log = ServiceLog();
    // Only the dialog is logged, without logins. The list grows from 6 to 8, but the completion
    // flag saved earlier keeps the award from being given again.
    EXPECT_EQ(Kind(log, "facebook").size(), 1u);
    EXPECT_TRUE(Kind(log, "alert").empty());
    EXPECT_EQ(SaveOnDisk()["FacebookInvites"].size(), 8u);
    EXPECT_EQ(SaveOnDisk()["FacebookInvitesComplete"], true);
}

TEST_F(FacebookHelperTest, InviteCompleteBelowFiveChangesNothing)
{
    StartWith(nullptr);
    game::DataObject& data = game::GameDataHelper::Get().GetData();
    // Sets four friends directly in memory, one short of the award, and calls the check without
    // going through a dialog.
    data.Data["FacebookInvites"] = {"1", "2", "3", "4"};
    Facebook().InviteComplete(data);
    EXPECT_FALSE(data.Data.contains("FacebookInvitesComplete"));
    EXPECT_TRUE(ServiceLog().empty());
}

TEST_F(FacebookHelperTest, TheInstallationIsReportedWithTheApplicationId)
{
    StartWith(nullptr);
    // Needs no login and no frames: the entry is in the log as soon as the call returns.
    Facebook().ReportInstall();
    EXPECT_EQ(ServiceLog(), std::vector<json>{json(
                                {"facebook", "install", game::Settings::Get().String("facebook.appId")})});
}
} // namespace
} // namespace servicemodules
