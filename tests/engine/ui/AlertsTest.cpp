#include "engine/ui/Alerts.h"

#include "engine/display/Shapes.h"

#include "engine/display/DisplayTestSupport.h"

#include <vector>

namespace engine::test
{
namespace
{
class AlertsTest : public DisplayTest
{
protected:
    std::vector<int> pressed;
    Alerts::Callback Record()
    {
        return [this](int n) { pressed.push_back(n); };
    }
    // The alert's buttons are the groups with a touch handler, in button order.
    void Buttons(const Group& g, std::vector<DisplayObject*>& out)
    {
        for (const auto& c : g.Children())
            if (c->IsGroup())
            {
                if (c->GetTouchHandler())
                    out.push_back(c.get());
                Buttons(static_cast<const Group&>(*c), out);
            }
    }
    void TapButton(int n)
    {
        // The newest alert is the last child of the overlay.
        const Group& overlay = Eng().GetStage().Overlay();
        ASSERT_GT(overlay.NumChildren(), 0u);
        auto* top = static_cast<const Group*>(overlay.Children().back().get());
        std::vector<DisplayObject*> buttons;
        Buttons(*top, buttons);
        ASSERT_LE(n, static_cast<int>(buttons.size()));
        const Bounds r = buttons[static_cast<size_t>(n - 1)]->ContentBounds();
        Tap(r.left + r.width / 2, r.top + r.height / 2);
    }
};

TEST_F(AlertsTest, ShowJournalsTheTitleAndPressCallsBackWithTheButtonNumber)
{
    Eng().GetJournal().Drain();
    Alerts& alerts = Eng().GetAlerts();
    alerts.Show("Rate Quillomat", "If you enjoy playing, would you mind taking a moment to rate it?",
                {"Rate It Now", "Remind Me Later", "No, Thanks"}, Record());
    EXPECT_EQ(Eng().GetJournal().Drain(), nlohmann::json::parse(R"([["alert","Rate Quillomat"]])"));
    ASSERT_TRUE(alerts.Top());
    EXPECT_EQ(alerts.Top()->buttons.size(), 3u);
    EXPECT_FALSE(alerts.Press(4));
    EXPECT_FALSE(alerts.Press(0));
    EXPECT_TRUE(alerts.Press(3));
    EXPECT_EQ(pressed, (std::vector<int>{3}));
    EXPECT_EQ(alerts.Count(), 0u);
    EXPECT_FALSE(alerts.Press(1));
    EXPECT_EQ(Eng().GetJournal().Size(), 0u);
    Eng().Advance(1000.0 / 60);
    EXPECT_EQ(Eng().GetStage().Overlay().NumChildren(), 0u);
}

TEST_F(AlertsTest, CancelCallsBackWithZeroAndJournalsIt)
{
    Alerts& alerts = Eng().GetAlerts();
    const uint64_t id = alerts.Show("Title", "Message", {"OK"}, Record());
    Eng().GetJournal().Drain();
    alerts.Cancel(id + 100); // unknown: ignored
    EXPECT_EQ(alerts.Count(), 1u);
    alerts.Cancel(id);
    EXPECT_EQ(pressed, (std::vector<int>{0}));
    EXPECT_EQ(Eng().GetJournal().Drain(), nlohmann::json::parse(R"([["alert-cancel"]])"));
    alerts.Cancel(id);
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(AlertsTest, TakesEveryTouchAndItsButtonsAnswerTouches)
{
    int sceneTouches = 0;
    Rect* scene = Root().New<Rect>(800, 1420);
    scene->SetPosition(400, 710);
    scene->SetTouchHandler([&](const TouchEvent&) { return ++sceneTouches, true; });
    Eng().GetAlerts().Show("Network", "Could not reach the server.", {"Cancel", "Retry"}, Record());
    Tap(20, 20);
    Tap(400, 710);
    EXPECT_EQ(sceneTouches, 0);
    EXPECT_TRUE(pressed.empty());
    TapButton(2);
    EXPECT_EQ(pressed, (std::vector<int>{2}));
    Tap(20, 20);
    EXPECT_EQ(sceneTouches, 2);
}

TEST_F(AlertsTest, AlertsStackNewestOnTopAndACallbackMayShowAnother)
{
    Alerts& alerts = Eng().GetAlerts();
    alerts.Show("First", "", {"OK"}, Record());
    alerts.Show("Second", "", {"A", "B"},
                [&](int n)
                {
                    pressed.push_back(10 + n);
                    alerts.Show("Third", "", {}, Record()); // no buttons: one "OK"
                });
    EXPECT_EQ(alerts.Top()->title, "Second");
    TapButton(1);
    EXPECT_EQ(pressed, (std::vector<int>{11}));
    ASSERT_EQ(alerts.Count(), 2u);
    EXPECT_EQ(alerts.Top()->title, "Third");
    EXPECT_EQ(alerts.Top()->buttons, (std::vector<std::string>{"OK"}));
    TapButton(1);
    EXPECT_EQ(alerts.Top()->title, "First");
    EXPECT_EQ(pressed, (std::vector<int>{11, 1}));
}
} // namespace
} // namespace engine::test
