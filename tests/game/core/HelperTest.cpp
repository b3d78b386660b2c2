/*
 * Checks the game's small helpers: rounding and number text, the random table, form decoding,
 * membership tests and anchor setting. Most are tables of inputs and results. The random table
 * draws from the current engine's generator, so its tests run on an engine with a fixed seed and
 * check the order, the number of draws and the spread of the results.
 */
#include "game/core/Helper.h"

#include "game/core/SystemTestEngine.h"

#include "engine/display/Shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using game::Helper;

TEST(HelperTest, RoundsHalfUpInDoublePrecision)
{
    struct Case
    {
        double x;
        int decimals;
        double expected;
    };
    // The results match floor(x * 10^decimals + 0.5) / 10^decimals, so halves go up rather than
    // away from zero: -2.5 gives floor(-2.0) = -2.
    const Case cases[] = {
        {2.5, 0, 3},        {-2.5, 0, -2},    {2.4999, 0, 2},
        {45.678, 2, 45.68}, {0.125, 2, 0.13}, {1.005, 2, 1.0}, // 1.005 * 100 is just below 100.5
        {7, 3, 7},          {-0.004, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Helper::Round(c.x, c.decimals), c.expected) << c.x << " to " << c.decimals;
    EXPECT_DOUBLE_EQ(Helper::Round(3.5), 4);
}

TEST(HelperTest, FormatTimeSecsGivesSecondsToTwoDecimals)
{
    // Milliseconds are divided by 1000 and then rounded: 125 becomes 0.125 and goes up to 0.13,
    // while 1005 becomes 1.005, which is stored just too low and gives 1.
    const std::pair<double, double> cases[] = {
        {45678, 45.68}, {45000, 45}, {45500, 45.5}, {29999, 30}, {1005, 1}, {0, 0}, {125, 0.13},
    };
    for (const auto& [ms, secs] : cases)
        EXPECT_DOUBLE_EQ(Helper::FormatTimeSecs(ms), secs) << ms;
}

TEST(HelperTest, FormatNumberWritesTheShortestForm)
{
    // The value is rounded to two decimals before trailing zeros are dropped, so 99.999 becomes
    // "100" and 1.005 becomes "1". Negative zero loses its sign.
    const std::pair<double, const char*> cases[] = {
        {45.5, "45.5"},
        {45, "45"},
        {23.46, "23.46"},
        {0, "0"},
        {-0.0, "0"},
        {30, "30"},
        {0.1, "0.1"},
        {1.005, "1"},
        {99.999, "100"},
        {-3.25, "-3.25"},
        {Helper::FormatTimeSecs(45678), "45.68"},
        {120000, "120000"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Helper::FormatNumber(value), text) << value;
}

class RandomizeTableTest : public ::testing::Test
{
  protected:
    // The fixed seed makes the counts in the statistical tests come out the same on each run.
    systemtest::TestEngine mEngine{640, 1136, "Desktop", 12345};
};

TEST_F(RandomizeTableTest, IsAPermutationOfOneToN)
{
    for (int n : {1, 2, 3, 4, 5, 6, 49, 82})
    {
        auto table = Helper::GenerateRandomizeTable(n);
        ASSERT_EQ(table.size(), static_cast<size_t>(n));
        // Sorting takes the random order away: a permutation must then read 1, 2, .. n, with no
        // gap or duplicate.
        std::sort(table.begin(), table.end());
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(table[static_cast<size_t>(i)], i + 1) << "n = " << n;
    }
    EXPECT_EQ(Helper::GenerateRandomizeTable(1), std::vector<int>{1});
    EXPECT_TRUE(Helper::GenerateRandomizeTable(0).empty());
}

TEST_F(RandomizeTableTest, MakesOneDrawPerUpperPosition)
{
    // n = 49 makes the 25 steps i = 49 .. 25 and n = 82 the 42 steps i = 82 .. 41: the
    // generator must stand exactly that many draws further on.
    for (auto [n, steps] : {std::pair{49, 25}, std::pair{82, 42}, std::pair{5, 3}, std::pair{6, 4}})
    {
        mEngine->GetRandom().Seed(777);
        Helper::GenerateRandomizeTable(n);
        // This extra draw shows where the generator stands. It matches the reference only if both
        // have made the same draws since seed 777.
        const int after = mEngine->GetRandom().Int(1, 1000000);
        engine::Random reference(777);
        for (int i = n; i > n - steps; --i)
            reference.Int(1, i);
        EXPECT_EQ(after, reference.Int(1, 1000000)) << "n = " << n;
    }
}

TEST_F(RandomizeTableTest, LowerPositionsAreOnlyReachedBySwaps)
{
    // For n = 49 the first position keeps 1 in about half the results; otherwise an upper
    // step swapped it out and it holds a number from the upper half.
    int keptOne = 0;
    // Position 1 escapes step i with chance (i - 1) / i. Over i = 49 .. 25 the product shrinks to
    // 24 / 49, about 0.49, so some 980 of the 2000 runs should keep the 1.
    const int runs = 2000;
    for (int run = 0; run < runs; ++run)
    {
        const auto table = Helper::GenerateRandomizeTable(49);
        if (table[0] == 1)
            ++keptOne;
        else
            EXPECT_GE(table[0], 25);
    }
    EXPECT_GT(keptOne, runs * 4 / 10);
    EXPECT_LT(keptOne, runs * 6 / 10);
}

TEST_F(RandomizeTableTest, SmallTablesAreUniformShuffles)
{
    std::map<std::vector<int>, int> seen;
    const int runs = 6000;
    for (int run = 0; run < runs; ++run)
        ++seen[Helper::GenerateRandomizeTable(3)];
    // For n = 3 the steps are i = 3 and 2, giving 3 * 2 = 6 equally likely results, one per order.
    // Each should come up about 1000 times, and 20% either way is allowed.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen)
    {
        EXPECT_GT(count, runs / 6 * 8 / 10);
        EXPECT_LT(count, runs / 6 * 12 / 10);
    }
}

TEST(HelperTest, UrlDecodeUndoesFormEncodingInOrder)
{
    // Plus signs must be handled before the escapes, or the plus from %2B would turn into a space.
    // Line ends are joined after decoding, since an encoded CR LF is joined as well.
    const std::pair<const char*, const char*> cases[] = {
        {"a+b", "a b"},
        {"1%2B1", "1+1"},                 // an encoded plus stays a plus
        {"line%0D%0Anext", "line\nnext"}, // CR LF becomes one LF
        {"a\r\nb", "a\nb"},
        {"%0D", "\r"},
        {"request=1&to%5B0%5D=12&to%5B1%5D=34", "request=1&to[0]=12&to[1]=34"},
        {"%zz%4", "%zz%4"}, // not two hex digits: left as it is
        {"%252B", "%2B"},   // decoded once only
        {"%c3%A9", "\xc3\xa9"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Helper::UrlDecode(in), out) << in;
}

TEST(HelperTest, InArrayLooksAtEveryEntry)
{
    EXPECT_FALSE(Helper::InArray(1, std::vector<int>{}));
    EXPECT_TRUE(Helper::InArray(3, std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(Helper::InArray(4, std::vector<int>{1, 2, 3}));
    const std::vector<std::string> invited{"100", "200"};
    EXPECT_TRUE(Helper::InArray(std::string("200"), invited));
    // Entries are compared whole: "20" is only the beginning of "200".
    EXPECT_FALSE(Helper::InArray(std::string("20"), invited));
    EXPECT_TRUE(Helper::InArray(std::string("b"), std::set<std::string>{"a", "b"}));
}

TEST(HelperTest, SetAnchorTakesOnlyTheNineAnchorPoints)
{
    systemtest::TestEngine engine;
    const double values[] = {0, 0.5, 1};
    for (double ax : values)
        for (double ay : values)
        {
            engine::Rect rect(10, 20);
            rect.SetPosition(100, 200);
            Helper::SetAnchor(&rect, ax, ay);
            EXPECT_EQ(rect.AnchorX(), ax);
            EXPECT_EQ(rect.AnchorY(), ay);
            EXPECT_EQ(rect.X(), 100); // the object does not move
            EXPECT_EQ(rect.Y(), 200);
        }
    engine::Rect rect(10, 20);
    // Each pair below differs from (0, 1) in a coordinate that is itself allowed, except that 0.25
    // is not, so setting just the valid half of a pair would show.
    Helper::SetAnchor(&rect, 0, 1);
    for (auto [ax, ay] : {std::pair{0.25, 0.5}, std::pair{0.5, 2.0}, std::pair{-1.0, 0.0}})
    {
        Helper::SetAnchor(&rect, ax, ay);
        EXPECT_EQ(rect.AnchorX(), 0) << ax << "," << ay;
        EXPECT_EQ(rect.AnchorY(), 1) << ax << "," << ay;
    }
    // A null object is accepted and nothing happens; the test only has to get past the call.
    Helper::SetAnchor(nullptr, 0, 0);
}
