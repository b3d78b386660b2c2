/*
 * Pins down the text lines that script the answers of the headless services. Set takes a service
 * name and a line and tells whether it accepted them; the getters then show the answer now in
 * force. The script is one object shared by the whole process, so the fixture resets it on both
 * sides of each test.
 */
#include "services/HeadlessScript.h"

#include <gtest/gtest.h>

namespace
{
using services::HeadlessScript;

class HeadlessScriptTest : public ::testing::Test
{
  protected:
    void SetUp() override { HeadlessScript::Get().Reset(); }
    void TearDown() override { HeadlessScript::Get().Reset(); }
    HeadlessScript& script = HeadlessScript::Get();
};

TEST_F(HeadlessScriptTest, DefaultsAreNoPlayerAndFacebookSucceeding)
{
    EXPECT_FALSE(script.GameNetPlayer());
    EXPECT_TRUE(script.FacebookLoginOk());
    EXPECT_TRUE(script.FacebookRequestOk());
    EXPECT_FALSE(script.FacebookDialogAnswer());
}

TEST_F(HeadlessScriptTest, GameNetPlayerIsSetAndClearedByNone)
{
    ASSERT_TRUE(script.Set("gamenet", "player ann"));
    EXPECT_EQ(script.GameNetPlayer(), "ann");
    // "none" is a reserved word here and cannot be a player's name.
    ASSERT_TRUE(script.Set("gamenet", "player none"));
    EXPECT_FALSE(script.GameNetPlayer());
}

TEST_F(HeadlessScriptTest, FacebookAnswersAreKept)
{
    ASSERT_TRUE(script.Set("facebook", "login cancel"));
    ASSERT_TRUE(script.Set("facebook", "request error"));
    EXPECT_FALSE(script.FacebookLoginOk());
    EXPECT_FALSE(script.FacebookRequestOk());
    // A later line replaces the earlier answer to the same question.
    ASSERT_TRUE(script.Set("facebook", "login ok"));
    EXPECT_TRUE(script.FacebookLoginOk());
}

TEST_F(HeadlessScriptTest, FriendsBecomeTheDialogsUrlEncodedAnswerTakenOnce)
{
    ASSERT_TRUE(script.Set("facebook", "friends 101,202,303"));
    ASSERT_FALSE(script.Set("facebook", "friends 101,,202")) << "empty id";
    // An accepted list replaces the one before it: 202 and 303 are gone from the answer below.
    ASSERT_TRUE(script.Set("facebook", "friends 101,a&b"));
    // %5B and %5D are the square brackets and %26 is the ampersand. Without the encoding, the id
    // "a&b" would split into two parameters.
    EXPECT_EQ(script.TakeFacebookDialogAnswer(), "request=1&to%5B0%5D=101&to%5B1%5D=a%26b");
    EXPECT_FALSE(script.TakeFacebookDialogAnswer()) << "the answer belongs to the next dialog only";
}

TEST_F(HeadlessScriptTest, DialogTextIsKeptVerbatim)
{
    // The two spaces after "User" matter: they would shrink to one if the line were split into
    // words and joined again.
    ASSERT_TRUE(script.Set("facebook", "dialog error_code=4201&error_message=User  canceled"));
    EXPECT_EQ(script.FacebookDialogAnswer(), "error_code=4201&error_message=User  canceled");
}

TEST_F(HeadlessScriptTest, BadLinesAreRefusedAndChangeNothing)
{
    ASSERT_TRUE(script.Set("gamenet", "player ann"));
    // The lines fail in different ways: a missing value, one word too many, an unknown command, an
    // unknown answer, an empty id or an unknown service.
    const char* const bad[][2] = {
        {"gamenet", ""},          {"gamenet", "player"},       {"gamenet", "player a b"},
        {"gamenet", "alias ann"}, {"facebook", "login maybe"}, {"facebook", "request"},
        {"facebook", "friends"},  {"facebook", "friends ,1"},  {"facebook", "dialog"},
        {"facebook", "post"},     {"url", "http://x"},         {"twitter", "login ok"},
    };
    for (const auto& line : bad)
        EXPECT_FALSE(script.Set(line[0], line[1])) << line[0] << " " << line[1];
    // The player set before the loop must survive all the refusals, while the other answers are
    // still at their defaults.
    EXPECT_EQ(script.GameNetPlayer(), "ann");
    EXPECT_TRUE(script.FacebookLoginOk());
    EXPECT_FALSE(script.FacebookDialogAnswer());
    EXPECT_TRUE(script.Set("url", ""));
}
} // namespace
