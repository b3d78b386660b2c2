/*
 * Checks how a screen's pixel size is turned into a content area in units, a pixel scale and the
 * hd choice.
 */
#include "engine/core/ContentArea.h"

#include <gtest/gtest.h>

namespace
{
struct Case
{
    int pxW, pxH;
    int width, height;
    // The smaller of the two axis scales: for 1080 x 1920, 1080 / 800 is 1.35 but 1920 / 1423 is
    // 1.349.
    double pixelsPerUnit;
    bool hd;
};

TEST(ContentAreaTest, WorkedScreens)
{
    // Screens at least 1.5 times as tall as wide get width 800 and a height rounded up: 800 * 1920
    // / 1080 = 1422.2 becomes 1423. Squatter ones get height 1200: 1200 * 768 / 1024 = 900 wide.
    const Case cases[] = {
        {640, 960, 800, 1200, 0.8, false},  // ratio exactly 1.5: both rules agree
        {640, 1136, 800, 1420, 0.8, false}, // 800 * 1136 / 640 is exactly 1420, not 1421
        {768, 1024, 900, 1200, 0.853, false}, {1536, 2048, 900, 1200, 1.707, true},
        {480, 800, 800, 1334, 0.6, false},    {1080, 1920, 800, 1423, 1.349, true},
        {800, 1280, 800, 1280, 1.0, false},   {1200, 1800, 800, 1200, 1.5, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pxW << "x" << c.pxH);
        const engine::ContentArea a = engine::ContentArea::ForScreen(c.pxW, c.pxH);
        EXPECT_EQ(a.width, c.width);
        EXPECT_EQ(a.height, c.height);
        EXPECT_NEAR(a.pixelsPerUnit, c.pixelsPerUnit, 0.0005);
        EXPECT_EQ(a.hd, c.hd);
    }
}

TEST(ContentAreaTest, HdStartsExactlyAtTheThreshold)
{
    // 1040 / 800 = 1.3 exactly in pixels per unit (1040 x 1560 has ratio 1.5).
    EXPECT_TRUE(engine::ContentArea::ForScreen(1040, 1560).hd);
    // 1032 / 800 = 1.29, just under the limit.
    EXPECT_FALSE(engine::ContentArea::ForScreen(1032, 1548).hd);
}
} // namespace
