/*
 * Checks which touch phases a button reports to its callback and which of its two images it shows
 * meanwhile. A touch that begins on the button stays with it until release, and the place of
 * release decides between Ended and Cancelled. A release with no press before it, or a touch on a
 * disabled button, goes to what lies below.
 */
#include "engine/ui/Button.h"

#include "engine/display/Shapes.h"

#include "engine/display/DisplayTestSupport.h"

#include <vector>

namespace engine::test
{
namespace
{
class ButtonTest : public DisplayTest
{
  protected:
    std::vector<Phase> phases;
    Button* button = nullptr;

    void SetUp() override
    {
        DisplayTest::SetUp();
        // A two-frame file button, 236 x 75, centred at (400, 300).
        auto sheet = ImageSheet::FromGrid("images/buttons/btn.png", 236, 75, 2, 236, 150);
        // The button covers x 282 to 518 and y 262.5 to 337.5; the touch points in the tests are
        // chosen against these edges.
        button = Root().New<Button>(sheet, 1, 2, 236, 75,
                                    [this](const TouchEvent& e)
                                    {
                                        phases.push_back(e.phase);
                                        EXPECT_EQ(e.target, button);
                                    });
        button->SetPosition(400, 300);
    }
    // Child 0 is the normal image and child 1 the over image. True only if the swap is complete,
    // with one shown and the other hidden.
    bool OverShown() const { return button->Child(1)->IsVisible() && !button->Child(0)->IsVisible(); }
};

TEST_F(ButtonTest, ReleasedOnTheButtonReportsEnded)
{
    EXPECT_DOUBLE_EQ(button->Width(), 236);
    EXPECT_FALSE(OverShown());
    Touch(Phase::Began, 300, 280);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(OverShown());
    Touch(Phase::Moved, 310, 290);
    Touch(Phase::Ended, 310, 290);
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::Began, Phase::Moved, Phase::Ended}));
    EXPECT_FALSE(OverShown());
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ButtonTest, ReleasedElsewhereReportsCancelledAndNothingBelowGetsTheTouch)
{
    bool belowTouched = false;
    Rect* below = Root().New<Rect>(100, 100);
    below->SetPosition(700, 700);
    below->SetTouchHandler([&](const TouchEvent&) { return belowTouched = true; });
    below->Parent()->Adopt(button); // the button is on top, the area elsewhere
    Touch(Phase::Began, 400, 300);
    Touch(Phase::Moved, 700, 700);
    EXPECT_FALSE(OverShown()); // the over frame follows the finger
    Touch(Phase::Moved, 400, 300);
    EXPECT_TRUE(OverShown());
    Touch(Phase::Ended, 700, 700);
    // The finger had come back to the button, but only the release point counts, so the last phase
    // is Cancelled.
    EXPECT_EQ(phases, (std::vector<Phase>{Phase::Began, Phase::Moved, Phase::Moved, Phase::Cancelled}));
    EXPECT_FALSE(belowTouched);
    EXPECT_FALSE(OverShown());
}

TEST_F(ButtonTest, AReleaseWithoutAPressOnTheButtonPassesThrough)
{
    bool belowTouched = false;
    // Spans the whole button, so whatever the button lets through lands here.
    Rect* below = Root().New<Rect>(800, 800);
    below->SetPosition(400, 300);
    below->SetTouchHandler([&](const TouchEvent&) { return belowTouched = true; });
    below->Parent()->Adopt(button);
    Touch(Phase::Ended, 400, 300);
    EXPECT_TRUE(phases.empty());
    EXPECT_TRUE(belowTouched);

    // Reset, or the first half's result would satisfy the last check.
    belowTouched = false;
    button->SetEnabled(false);
    Tap(400, 300);
    EXPECT_TRUE(phases.empty());
    EXPECT_TRUE(belowTouched);
}

TEST_F(ButtonTest, TheCallbackMayRemoveTheButton)
{
    auto sheet = ImageSheet::FromGrid("images/buttons/btn.png", 100, 50, 2, 100, 100);
    int calls = 0;
    // Declared before the button exists so that the lambda can capture it by reference; it is set
    // by the time a touch arrives.
    Button* self = nullptr;
    self = Root().New<Button>(sheet, 1, 2, 100, 50,
                              [&](const TouchEvent& e)
                              {
                                  if (e.phase == Phase::Ended)
                                  {
                                      ++calls;
                                      // Removes the button while its own callback is still
                                      // running. The second tap at the same spot must then find
                                      // nothing, which keeps calls at 1.
                                      self->RemoveSelf();
                                  }
                              });
    self->SetPosition(100, 900);
    Tap(100, 900);
    Tap(100, 900);
    EXPECT_EQ(calls, 1);
}
} // namespace
} // namespace engine::test
