/*
 * Checks the easing curves as pure functions from progress to eased fraction. A table pins known
 * points of each curve, a sweep checks the elastic curve's overshoot, and a last test covers
 * progress outside 0 to 1.
 */
#include "engine/anim/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using engine::Ease;
using engine::Easing;

TEST(EasingTest, EndsAndMidpointsByTable)
{
    struct Case
    {
        Easing easing;
        double p;
        double expected;
    };
    // Expected values follow from the formulas: InQuart at 0.5 is 0.5^4 = 0.0625, and InOutExpo at
    // 0.25 is half of 2^-5.
    const Case cases[] = {
        {Easing::Linear, 0, 0},
        {Easing::Linear, 0.25, 0.25},
        {Easing::Linear, 1, 1},
        {Easing::InQuart, 0, 0},
        {Easing::InQuart, 0.5, 0.0625},
        {Easing::InQuart, 1, 1},
        {Easing::InOutSine, 0, 0},
        {Easing::InOutSine, 0.5, 0.5},
        {Easing::InOutSine, 1, 1},
        {Easing::InOutSine, 0.25, (1 - std::cos(M_PI / 4)) / 2},
        {Easing::InOutExpo, 0, 0},
        {Easing::InOutExpo, 0.5, 0.5},
        {Easing::InOutExpo, 1, 1},
        {Easing::InOutExpo, 0.25, 0.5 * std::pow(2.0, -5)},
        {Easing::InOutExpo, 0.75, 1 - 0.5 * std::pow(2.0, -5)},
        {Easing::OutElastic, 0, 0},
        {Easing::OutElastic, 1, 1},
        // 2^-5 * sin(0.425 * 2pi / 0.3) + 1, and sin(8.901...) = sin(5pi/6) = 0.5.
        {Easing::OutElastic, 0.5, 1 + 0.5 / 32},
        // At p = s = 0.075 the sine is 0: exactly 1, the first crossing of the target.
        {Easing::OutElastic, 0.075, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "easing " << static_cast<int>(c.easing) << " p " << c.p);
        // The tolerance only absorbs rounding in the sine and power calls.
        EXPECT_NEAR(Ease(c.easing, c.p), c.expected, 1e-12);
    }
}

TEST(EasingTest, OutElasticOvershootsThenSettles)
{
    double peak = 0;
    for (int i = 1; i < 100; ++i)
        peak = std::max(peak, Ease(Easing::OutElastic, i / 100.0));
    // The sample at 0.15 gives 1 + 2^-1.5 * sin(pi / 2), about 1.354, so the sweep must find a
    // peak above 1.3.
    EXPECT_GT(peak, 1.3);
    EXPECT_NEAR(Ease(Easing::OutElastic, 0.99), 1, 0.01);
}

TEST(EasingTest, ProgressOutsideTheUnitIntervalIsClamped)
{
    for (Easing e :
         {Easing::Linear, Easing::OutElastic, Easing::InOutExpo, Easing::InOutSine, Easing::InQuart})
    {
        // Compared exactly, as clamped progress must land on the end values themselves.
        EXPECT_EQ(Ease(e, -0.5), 0);
        EXPECT_EQ(Ease(e, 1.5), 1);
    }
}
} // namespace
