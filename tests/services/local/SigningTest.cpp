#include "services/local/Signing.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// RFC 4231 test cases 1, 2 and 6 (a key longer than a block is hashed first), and a key of
// exactly one block, digests written out in base64.
TEST(SigningTest, HmacSha256MatchesPublishedVectors)
{
    EXPECT_EQ(services::HmacSha256Base64("Jefe", "what do ya want for nothing?"),
              "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
    EXPECT_EQ(services::HmacSha256Base64(std::string(20, '\x0b'), "Hi There"),
              "sDRMYdjbOFNcqK/OrwvxK4gdwgDJgz2nJuk3bC4yz/c=");
    EXPECT_EQ(services::HmacSha256Base64(std::string(131, '\xaa'),
                                         "Test Using Larger Than Block-Size Key - Hash Key First"),
              "YOQxWR7gtn8Niiaqy/W3f44LxiE3KMUUBUYEDw7jf1Q=");
    EXPECT_EQ(services::HmacSha256Base64(std::string(64, '\xaa'), "exact block"),
              "oGLAGiCzEpCfwVfwL60diLYgfv/dltYRmyOwroXHhH8=");
}

TEST(SigningTest, RandomIdsAreHexAndDistinct)
{
    std::set<std::string> ids;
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
