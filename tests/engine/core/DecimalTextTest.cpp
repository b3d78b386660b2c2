/*
 * Holds the engine's conversions between doubles and text to exact results. Formatting is compared
 * with std::to_chars on chosen edge values and on random bit patterns, parsing is checked against
 * a table of accepted and refused texts, and the last test feeds formatted text back through the
 * parser. The random inputs come from fixed seeds, so a failure repeats, and the bits it prints
 * are enough to rebuild the double.
 */
#include "engine/core/DecimalText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace
{
// The native C++ library's own conversions are the reference the portable ones must match.
std::string Reference(double value)
{
    // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308,
    // so 64 leaves room. to_chars writes no terminating zero, hence the explicit end at
    // result.ptr.
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

TEST(DecimalText, ShortestMatchesTheStandardLibrary)
{
    // Covers both zeros, the switch between fixed and exponent notation, the smallest subnormal
    // and normal values and both extremes. 9007199254740993 is 2^53 + 1, which no double holds, so
    // the value formatted is 9007199254740992.
    const double cases[] = {0.0,
                            -0.0,
                            1,
                            -1,
                            0.5,
                            0.1,
                            0.2 + 0.1,
                            1.0 / 3,
                            12.5,
                            100,
                            123456789,
                            1e15,
                            1e16,
                            1e21,
                            1e22,
                            0.001,
                            0.0001,
                            1e-05,
                            1.5e-7,
                            5e-324,
                            2.2250738585072014e-308,
                            std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(),
                            9007199254740993.0,
                            0.30000000000000004,
                            1234.5678};
    for (double v : cases)
        EXPECT_EQ(engine::ShortestDecimal(v), Reference(v)) << v;

    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; ++i)
    {
        // Random bits, unlike random values from a range, reach all magnitudes and both signs;
        // infinities and NaNs among them are skipped.
        uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v))
            continue;
        ASSERT_EQ(engine::ShortestDecimal(v), Reference(v)) << bits;
    }
}

TEST(DecimalText, ParseTakesPlainDecimalsOnly)
{
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
    // One digit on either side of the point is enough, but an exponent mark needs digits after it.
    // A plus sign is accepted only in the exponent, and a value too large for a double, such as
    // 1e400, is refused and not turned into infinity.
    const Case cases[] = {
        {"0", 0.0},
        {"12", 12.0},
        {"-3.25", -3.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"2.5e+1", 25.0},
        {"0.1", 0.1},
        {"-0", -0.0},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"+1", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1..2", std::nullopt},
        {"1,5", std::nullopt},
        {"1e400", std::nullopt},
        {"--1", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const Case& c : cases)
    {
        const auto got = engine::ParseDecimal(c.text);
        // Stops the test on a mismatch, so below here got and c.value are either both set or both
        // empty.
        ASSERT_EQ(got.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (got)
        {
            EXPECT_EQ(*got, *c.value) << c.text;
        }
    }
}

TEST(DecimalText, ParseReadsBackEveryShortestText)
{
    std::mt19937_64 random(11);
    for (int i = 0; i < 5000; ++i)
    {
        uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v))
            continue;
        const auto back = engine::ParseDecimal(engine::ShortestDecimal(v));
        ASSERT_TRUE(back.has_value()) << bits;
        // Compared without tolerance: the shortest text must still identify exactly one double.
        ASSERT_EQ(*back, v) << bits;
    }
}
} // namespace
