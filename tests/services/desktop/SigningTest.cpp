/*
 * Checks the HMAC-SHA-256 helper against fixed digests, and the random id helper for its form and
 * for repeats.
 */
#include "services/desktop/Signing.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// RFC 4231 test cases 1 and 2, digests written out in base64.
TEST(SigningTest, HmacSha256MatchesPublishedVectors)
{
    EXPECT_EQ(services::HmacSha256Base64("Jefe", "what do ya want for nothing?"),
              "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
    EXPECT_EQ(services::HmacSha256Base64(std::string(20, '\x0b'), "Hi There"),
              "sDRMYdjbOFNcqK/OrwvxK4gdwgDJgz2nJuk3bC4yz/c=");
}

TEST(SigningTest, RandomIdsAreHexAndDistinct)
{
    std::set<std::string> ids;
    // The set drops duplicates, so twenty entries at the end mean no id came twice. With 32 hex
    // digits a repeat by chance is not a concern.
    for (int i = 0; i < 20; ++i)
    {
        const auto id = services::RandomHex32();
        ASSERT_EQ(id.size(), 32u);
        ASSERT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 20u);
}
} // namespace
