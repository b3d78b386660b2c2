/*
 * Text is measured from the font alone, with no renderer involved, and the sizes are mainly
 * compared with each other, allowing a little for rounding.
 */
#include "engine/display/Text.h"

#include "engine/display/DisplayTestSupport.h"

namespace engine::test
{
namespace
{
using TextTest = DisplayTest;

TEST_F(TextTest, IsMeasuredFromTheFontWithoutARenderer)
{
    Text short_("YOUR", "Test", 40);
    Text long_("YOUR TIME: 37.52s", "Test", 40);
    Text big("YOUR", "Test", 80);
    EXPECT_GT(short_.Width(), 40);
    // The long string has 17 characters against 4, so even with narrow glyphs among them it must
    // come out more than three times as wide.
    EXPECT_GT(long_.Width(), 3 * short_.Width());
    EXPECT_NEAR(big.Width(), 2 * short_.Width(), 2);
    EXPECT_NEAR(short_.Height(), long_.Height(), 0.01);
    EXPECT_GT(short_.Height(), 30);

    const double w = short_.Width();
    short_.SetText("YOUR TIME: 37.52s");
    EXPECT_DOUBLE_EQ(short_.Width(), long_.Width());
    short_.SetText("");
    EXPECT_DOUBLE_EQ(short_.Width(), 0);
    EXPECT_GT(short_.Height(), 30); // an empty line still has the font's height
    EXPECT_LT(0, w);

    // Anchors work on the measured size.
    long_.SetAnchor(0, 0.5);
    EXPECT_DOUBLE_EQ(long_.LocalBounds().left, 0);
    EXPECT_DOUBLE_EQ(long_.LocalBounds().top, -long_.Height() / 2);
}
} // namespace
} // namespace engine::test
