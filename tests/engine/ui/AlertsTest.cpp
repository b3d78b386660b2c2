/*
 * Exercises the alert dialogs through their own calls, through simulated taps and through the
 * focus ring, and checks what reaches the callbacks, the journal and the overlay. The fixture
 * finds a drawn alert by walking the overlay's display tree, so taps land on real button
 * positions. Callbacks from Record append to one vector that is compared whole, which checks order
 * and count together. Button numbers start at 1; 0 reports a cancel.
 */
#include "engine/ui/Alerts.h"

#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/ui/FocusRing.h"

#include "engine/display/DisplayTestSupport.h"

#include <string>
#include <vector>

namespace engine::test
{
namespace
{
class AlertsTest : public DisplayTest
{
  protected:
    std::vector<int> pressed;
    // Each callback made here writes to the same vector, so with several alerts up it shows the
    // order in which they were answered.
    Alerts::Callback Record()
    {
        return [this](int n) { pressed.push_back(n); };
    }
    // The alert's buttons are the groups with a touch handler, in button order.
    void Buttons(const Group& g, std::vector<DisplayObject*>& out)
    {
        // Depth first in child order, which is what lets TapButton turn a button number into an
        // index.
        for (const auto& c : g.Children())
            if (c->IsGroup())
            {
                if (c->GetTouchHandler())
                    out.push_back(c.get());
                Buttons(static_cast<const Group&>(*c), out);
            }
    }
    // The newest alert is the last group in the overlay (the focus ring, a plain shape, lies
    // above it).
    const Group* TopVisual()
    {
        // No break in the loop: children run from bottom to top, so the last match is the newest
        // alert. Null when the overlay holds no group.
        const Group* top = nullptr;
        for (const auto& c : Eng().GetStage().Overlay().Children())
            if (c->IsGroup())
                top = static_cast<const Group*>(c.get());
        return top;
    }
    // Taps the middle of button n, so the touch goes through hit testing instead of calling Press.
    // n counts from 1. A failed ASSERT leaves this helper only; the calling test runs on.
    void TapButton(int n)
    {
        const Group* top = TopVisual();
        ASSERT_NE(top, nullptr);
        std::vector<DisplayObject*> buttons;
        Buttons(*top, buttons);
        ASSERT_LE(n, static_cast<int>(buttons.size()));
        const Bounds r = buttons[static_cast<size_t>(n - 1)]->ContentBounds();
        Tap(r.left + r.width / 2, r.top + r.height / 2);
    }
    // The texts and rounded plates of the newest alert, in drawing order.
    void Pieces(const Group& g, std::vector<const Text*>& texts, std::vector<const RoundedRect*>& plates)
    {
        // Appends in drawing order, nested groups included, so callers start with empty vectors
        // and find the title's first line at texts[0].
        for (const auto& c : g.Children())
        {
            if (auto* t = dynamic_cast<const Text*>(c.get()))
                texts.push_back(t);
            if (auto* r = dynamic_cast<const RoundedRect*>(c.get()))
                plates.push_back(r);
            if (c->IsGroup())
                Pieces(static_cast<const Group&>(*c), texts, plates);
        }
    }
};

const std::string ACHIEVEMENT_TITLE = "Achievement: Beat the Computer in 45s - Hard Mode";

// The title is drawn first, one text per line; every line must sit inside the plate (the
// narrower of the two rounded rectangles: the other is its shadow) with room to spare.
TEST_F(AlertsTest, TitlesWiderThanTheDialogWrapOrShrinkToFitInside)
{
    struct Case
    {
        std::string title;
        size_t maxLines;
    };
    // maxLines is an upper bound. The third title has no space to wrap at, so it must shrink onto
    // one line.
    const std::vector<Case> cases = {
        {"Warning", 1},
        {ACHIEVEMENT_TITLE, 2},
        {"Supercalifragilisticexpialidociousnessesque-Achievement-Unlocked", 1},
        {"A title of very many words that goes on and on and will not fit on two lines at the size "
         "titles are normally shown at in this dialog at all",
         2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        // With an empty callback, the Cancel at the end of the loop also has to cope with an alert
        // that has nobody to tell.
        const uint64_t id =
            Eng().GetAlerts().Show(c.title, "You have Unlocked it.", {"Connect", "Not Now"}, {});
        std::vector<const Text*> texts;
        std::vector<const RoundedRect*> plates;
        Pieces(*TopVisual(), texts, plates);
        ASSERT_EQ(plates.size(), 2u);
        const RoundedRect* plate = plates[0]->Width() < plates[1]->Width() ? plates[0] : plates[1];
        const Bounds box = plate->ContentBounds();

        std::string shown;
        size_t lines = 0;
        double lastBottom = box.top;
        // Rebuilds the title from its lines, putting back the space each wrap replaced, and stops
        // once the full length is reached. A break after "Achievement: Beat the" would give 21 + 1
        // + 27 = 49 characters, the whole title, so the next text is the message.
        while (lines < texts.size() && shown.size() < c.title.size())
        {
            const Text* t = texts[lines++];
            shown += (shown.empty() ? "" : " ") + t->GetText();
            const Bounds b = t->ContentBounds();
            EXPECT_GE(b.left, box.left + 20);
            EXPECT_LE(b.left + b.width, box.left + box.width - 20);
            // Neighbouring lines may overlap by one unit. For the first line lastBottom is still
            // the plate's top, so this also keeps the title from starting above the plate.
            EXPECT_GE(b.top, lastBottom - 1) << "title lines overlap";
            lastBottom = b.top + b.height;
        }
        EXPECT_EQ(shown, c.title);
        EXPECT_LE(lines, c.maxLines);
        // The message follows below the title, inside the plate.
        ASSERT_GT(texts.size(), lines);
        EXPECT_EQ(texts[lines]->GetText(), "You have Unlocked it.");
        EXPECT_GE(texts[lines]->ContentBounds().top, lastBottom);
        Eng().GetAlerts().Cancel(id);
    }
}

// Drawn over a white screen, the dimmed backdrop beside the plate stays light: no dark title
// pixels spill past the plate's edges.
TEST_F(AlertsTest, ScreenshotOfALongTitleShowsNoTextOutsideThePlate)
{
    const double W = Eng().Content().width, H = Eng().Content().height;
    Rect* white = Root().New<Rect>(W, H);
    white->SetFillColor(255, 255, 255);
    white->SetPosition(W / 2, H / 2);
    Eng().GetAlerts().Show(
        ACHIEVEMENT_TITLE,
        "You have Unlocked Beat the Computer in 45s - Hard Mode Achievement. Please connect "
        "to GameCenter to post it online.",
        {"Connect", "Not Now"}, {});
    std::vector<const Text*> texts;
    std::vector<const RoundedRect*> plates;
    Pieces(*TopVisual(), texts, plates);
    ASSERT_FALSE(texts.empty());
    const Bounds title = texts[0]->ContentBounds();
    // The shadow lies under the plate and so comes before it in drawing order.
    const Bounds box = plates[1]->ContentBounds();

    const auto file = AssetDir() / "alert.png";
    const engine::Status shot = Eng().Screenshot(file);
    ASSERT_TRUE(shot) << shot.Message();
    Picture p(file);
    ASSERT_TRUE(p.Ok());
    // Layout is in content units, the picture in pixels: multiply by k to reach a pixel, divide to
    // get back.
    const double k = Eng().Content().pixelsPerUnit;
    const int y = static_cast<int>((title.top + title.height / 2) * k);
    int dark = 0;
    for (int x = 0; x < p.Width(); ++x)
    {
        const double cx = x / k;
        // The shadow is wider than the plate, so 12 units on either side are left out as well. A
        // plate from 100 to 700 would skip everything between 88 and 712.
        if (cx > box.left - 12 && cx < box.left + box.width + 12)
            continue;
        if (p.At(x, y).r < 100)
            ++dark;
    }
    EXPECT_EQ(dark, 0);
    // And the title is drawn: dark pixels on its row inside the plate.
    int inked = 0;
    for (int x = static_cast<int>(box.left * k); x < static_cast<int>((box.left + box.width) * k); ++x)
        inked += p.At(x, y).r < 100 ? 1 : 0;
    // Without this, a title that was not drawn at all would pass the check for stray pixels.
    EXPECT_GT(inked, 0);
}

TEST_F(AlertsTest, ShowJournalsTheTitleAndPressCallsBackWithTheButtonNumber)
{
    // Emptied first so that the comparison below sees nothing but the entry made by Show.
    Eng().GetJournal().Drain();
    Alerts& alerts = Eng().GetAlerts();
    alerts.Show("Rate Quillomat", "If you enjoy playing, would you mind taking a moment to rate it?",
                {"Rate It Now", "Remind Me Later", "No, Thanks"}, Record());
    EXPECT_EQ(Eng().GetJournal().Drain(), nlohmann::json::parse(R"([["alert","Rate Quillomat"]])"));
    ASSERT_TRUE(alerts.Top());
    EXPECT_EQ(alerts.Top()->buttons.size(), 3u);
    // With three buttons only 1 to 3 are valid. A refused number leaves the alert up and calls
    // nobody, as the single 3 in pressed shows.
    EXPECT_FALSE(alerts.Press(4));
    EXPECT_FALSE(alerts.Press(0));
    EXPECT_TRUE(alerts.Press(3));
    EXPECT_EQ(pressed, (std::vector<int>{3}));
    EXPECT_EQ(alerts.Count(), 0u);
    EXPECT_FALSE(alerts.Press(1));
    // The journal was drained after Show, so this proves that presses, accepted or refused, add no
    // entry.
    EXPECT_EQ(Eng().GetJournal().Size(), 0u);
    // Count drops at once, but the overlay is only required to be empty after a frame has passed.
    Eng().Advance(1000.0 / 60);
    EXPECT_EQ(Eng().GetStage().Overlay().NumChildren(), 0u);
}

TEST_F(AlertsTest, TheRingGoesToTheFirstButtonOfTheAlertOnTop)
{
    Alerts& alerts = Eng().GetAlerts();
    FocusRing& ring = Eng().GetFocusRing();
    EXPECT_TRUE(alerts.TopButtons().empty());
    alerts.Show("Lower", "", {"Yes", "Later", "No"}, Record());
    const std::vector<DisplayObject*> lower = alerts.TopButtons();
    ASSERT_EQ(lower.size(), 3u);
    EXPECT_EQ(ring.Focused(), lower.front());
    const uint64_t upper = alerts.Show("Upper", "", {"Connect", "Not Now"}, Record());
    const std::vector<DisplayObject*> top = alerts.TopButtons();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(ring.Focused(), top.front());
    // The last button is the right one of a row, the lowest of a stack.
    EXPECT_GT(top.back()->ContentBounds().left, top.front()->ContentBounds().left);
    // Three buttons are stacked while the two above share a row. The lower alert is still open, so
    // its button pointers can still be read.
    EXPECT_GT(lower.back()->ContentBounds().top, lower[1]->ContentBounds().top);
    // Gone from the top, the alert beneath takes the ring back.
    alerts.Cancel(upper);
    EXPECT_EQ(ring.Focused(), alerts.TopButtons().front());
    ring.Press();
    Eng().Advance(1000.0 / 60);
    Eng().Advance(1000.0 / 60);
    // The 0 comes from cancelling the upper alert, the 1 from the ring pressing the lower alert's
    // first button.
    EXPECT_EQ(pressed, (std::vector<int>{0, 1}));
}

TEST_F(AlertsTest, CancelCallsBackWithZeroAndJournalsIt)
{
    Alerts& alerts = Eng().GetAlerts();
    const uint64_t id = alerts.Show("Title", "Message", {"OK"}, Record());
    Eng().GetJournal().Drain();
    // Must neither call back nor write to the journal: both are compared whole after the real
    // cancel.
    alerts.Cancel(id + 100); // unknown: ignored
    EXPECT_EQ(alerts.Count(), 1u);
    alerts.Cancel(id);
    EXPECT_EQ(pressed, (std::vector<int>{0}));
    EXPECT_EQ(Eng().GetJournal().Drain(), nlohmann::json::parse(R"([["alert-cancel"]])"));
    // The id is spent after the first cancel, so a second one must not call back again.
    alerts.Cancel(id);
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(AlertsTest, TakesEveryTouchAndItsButtonsAnswerTouches)
{
    int sceneTouches = 0;
    Rect* scene = Root().New<Rect>(800, 1420);
    scene->SetPosition(400, 710);
    // The comma expression counts the event and then returns true, which marks it as handled.
    scene->SetTouchHandler([&](const TouchEvent&) { return ++sceneTouches, true; });
    Eng().GetAlerts().Show("Network", "Could not reach the server.", {"Cancel", "Retry"}, Record());
    Tap(20, 20);
    Tap(400, 710);
    EXPECT_EQ(sceneTouches, 0);
    EXPECT_TRUE(pressed.empty());
    TapButton(2);
    EXPECT_EQ(pressed, (std::vector<int>{2}));
    Tap(20, 20);
    // One tap counts twice, as a press and a release. The total of 2 therefore comes from this
    // last tap alone, and none of the earlier ones leaked through.
    EXPECT_EQ(sceneTouches, 2);
}

TEST_F(AlertsTest, AlertsStackNewestOnTopAndACallbackMayShowAnother)
{
    Alerts& alerts = Eng().GetAlerts();
    alerts.Show("First", "", {"OK"}, Record());
    alerts.Show("Second", "", {"A", "B"},
                [&](int n)
                {
                    // Adding 10 tells this alert's presses from those recorded by Record: button 1
                    // gives 11 here and 1 on the third alert.
                    pressed.push_back(10 + n);
                    alerts.Show("Third", "", {}, Record()); // no buttons: one "OK"
                });
    EXPECT_EQ(alerts.Top()->title, "Second");
    TapButton(1);
    EXPECT_EQ(pressed, (std::vector<int>{11}));
    // The second alert is gone and the third, shown from inside its callback, has survived its
    // removal: first and third remain.
    ASSERT_EQ(alerts.Count(), 2u);
    EXPECT_EQ(alerts.Top()->title, "Third");
    EXPECT_EQ(alerts.Top()->buttons, (std::vector<std::string>{"OK"}));
    TapButton(1);
    EXPECT_EQ(alerts.Top()->title, "First");
    EXPECT_EQ(pressed, (std::vector<int>{11, 1}));
}
} // namespace
} // namespace engine::test
