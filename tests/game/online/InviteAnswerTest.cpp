#include "game/online/InviteAnswer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using game::ParseInviteAnswer;
using Ids = std::vector<std::string>;

TEST(InviteAnswer, CollectsTheFriendsOfWellFormedAnswers)
{
    struct Case
    {
        const char* answer;
        Ids ids;
    };
    const Case cases[] = {
        // As the dialog sends it: brackets percent-encoded.
        {"request=1&to%5B0%5D=111&to%5B1%5D=222", {"111", "222"}},
        // Lower-case hex and brackets left as they are decode the same.
        {"request=1&to%5b0%5d=111&to[1]=222", {"111", "222"}},
        // Ordered by the friend's position, not by where the field stands.
        {"to%5B2%5D=333&to%5B0%5D=111&to%5B1%5D=222", {"111", "222", "333"}},
        // A later field with the same position replaces the earlier one.
        {"to%5B0%5D=111&to%5B0%5D=999", {"999"}},
        // Fields other than to[N] are not looked at, whatever they hold.
        {"request=abc&x=to&toast=1&to%5B0%5D=42&error_message=%zz", {"42"}},
        // Leading zeros are kept: ids are compared as text.
        {"to%5B0%5D=007", {"007"}},
        // The largest id and position the bounds allow.
        {"to%5B999999%5D=18446744073709551615", {"18446744073709551615"}},
        // A dialog closed without anyone chosen.
        {"", {}},
        {"request=1", {}},
        {"&&&", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(ParseInviteAnswer(c.answer), c.ids);
    }
}

TEST(InviteAnswer, AMalformedFieldIsDroppedAloneAndTheWellFormedOnesStay)
{
    struct Case
    {
        const char* answer;
        Ids ids;
    };
    const Case cases[] = {
        {"to[0]=111&to[1]=abc", {"111"}},                                  // a word for an id
        {"to%5B0%5D=111&to%5B1%5D=22a", {"111"}},                          // a letter in an id
        {"to%5B0%5D=111&to%5B1%5D=", {"111"}},                             // an empty id
        {"to%5B%5D=111&to%5B1%5D=5", {"5"}},                               // no position
        {"to%5Bx%5D=111", {}},                                             // a position that is not a number
        {"to%5B0%5D111&to%5B3%5D=3", {"3"}},                               // no "]="
        {"to%5B0%5D=-1", {}},                                              // a sign
        {"to%5B0%5D=+1", {}},                                              // '+' decodes to a space
        {"to%5B0%5D=1%00", {}},                                            // a NUL byte after the digits
        {"to%5B1234567%5D=1&to%5B0%5D=9", {"9"}},                          // a position over six digits
        {"to%5B0%5D=123456789012345678901&to%5B1%5D=8", {"8"}},            // an id over twenty digits
        {"to%5B0%5D=111&to%5B1%5D=222&to%5B2%5D=33%3B44", {"111", "222"}}, // ';' inside the last id
        // An escaped '&' belongs to its field: it splits nothing, and the id holding it is
        // malformed on its own.
        {"to%5B0%5D=111%26to%5B1%5D=222", {}},
        {"to%5B0%5D=7&to%5B1%5D=111%26to%5B2%5D=222", {"7"}},
        {"request=a%26to%5B0%5D=5", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(ParseInviteAnswer(c.answer), c.ids);
    }
}

TEST(InviteAnswer, AnswersBeyondTheBoundsAreRefused)
{
    // Too long as a whole, even though every field is well formed.
    std::string longAnswer = "to%5B0%5D=1";
    while (longAnswer.size() <= game::MAX_INVITE_ANSWER_BYTES)
        longAnswer += "&pad=xxxxxxxxxxxxxxxx";
    EXPECT_TRUE(ParseInviteAnswer(longAnswer).empty());

    auto friends = [](size_t n)
    {
        std::string answer = "request=1";
        for (size_t i = 0; i < n; ++i)
            answer += "&to%5B" + std::to_string(i) + "%5D=" + std::to_string(1000 + i);
        return answer;
    };
    EXPECT_EQ(ParseInviteAnswer(friends(game::MAX_INVITED_PER_ANSWER)).size(), game::MAX_INVITED_PER_ANSWER);
    EXPECT_TRUE(ParseInviteAnswer(friends(game::MAX_INVITED_PER_ANSWER + 1)).empty());
}
} // namespace
