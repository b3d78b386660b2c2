#include "engine/ui/FocusRing.h"

#include "engine/display/Shapes.h"
#include "engine/system/Engine.h"
#include "engine/ui/Button.h"

#include "engine/display/DisplayTestSupport.h"

#include <string>
#include <vector>

namespace engine::test
{
namespace
{
class FocusRingTest : public DisplayTest
{
  protected:
    std::vector<std::string> pressed;

    Button* AddButton(Group& parent, const std::string& name, double x, double y)
    {
        auto sheet = ImageSheet::FromGrid("images/buttons/btn.png", 100, 40, 2, 100, 80);
        auto* b = parent.New<Button>(sheet, 1, 2, 100, 40,
                                     [this, name](const TouchEvent& e)
                                     {
                                         if (e.phase == Phase::Ended)
                                             pressed.push_back(name);
                                     });
        b->SetName(name);
        b->SetPosition(x, y);
        return b;
    }
    std::string FocusedName() { return Ring().Focused() ? Ring().Focused()->Name() : std::string("none"); }
    FocusRing& Ring() { return Eng().GetFocusRing(); }
};

TEST_F(FocusRingTest, VisitsReachableButtonsInReadingOrderAndPressesByTouch)
{
    AddButton(Root(), "bottom", 300, 900);
    AddButton(Root(), "right", 500, 300);
    AddButton(Root(), "left", 200, 305); // a few units off the row still counts as in it
    AddButton(Root(), "hidden", 300, 600)->SetVisible(false);

    EXPECT_EQ(FocusedName(), "none");
    Ring().Next();
    EXPECT_EQ(FocusedName(), "left");
    Ring().Next();
    EXPECT_EQ(FocusedName(), "right");
    Ring().Next();
    Ring().Next();
    EXPECT_EQ(FocusedName(), "left"); // round the ring
    Ring().Previous();
    EXPECT_EQ(FocusedName(), "bottom");

    EXPECT_TRUE(Ring().Press());
    EXPECT_TRUE(pressed.empty()); // the tap goes in with the next frame
    Eng().Advance(17);
    EXPECT_EQ(pressed, std::vector<std::string>{"bottom"});
}

// A full-screen backdrop that takes touches hides everything drawn before it from the ring,
// as it does from touches; the focus on a covered or removed button is dropped.
TEST_F(FocusRingTest, BackdropKeepsTheRingOnWhatIsAboveIt)
{
    Button* beneath = AddButton(Root(), "beneath", 400, 200);
    Ring().Next();
    EXPECT_EQ(FocusedName(), "beneath");

    Group* popup = Root().New<Group>();
    auto* backdrop = popup->New<Rect>(Eng().Content().width, Eng().Content().height);
    backdrop->SetPosition(Eng().Content().width / 2.0, Eng().Content().height / 2.0);
    backdrop->SetHitTestable(true);
    backdrop->SetTouchHandler([](const TouchEvent&) { return true; });
    Button* resume = AddButton(*popup, "resume", 400, 600);
    Eng().Advance(17);
    EXPECT_EQ(FocusedName(), "none");
    EXPECT_FALSE(Ring().Press());

    Ring().Next();
    Ring().Next();
    EXPECT_EQ(FocusedName(), "resume");
    resume->RemoveSelf();
    Eng().Advance(17);
    EXPECT_EQ(FocusedName(), "none");

    popup->RemoveSelf();
    Ring().Previous();
    EXPECT_EQ(Ring().Focused(), beneath);
}
// A two-state button is a pair of buttons under one name, one of them shown: the focus follows
// the name when they swap. A button slid out of the content area is not on the ring.
TEST_F(FocusRingTest, FollowsAPairUnderOneNameAndSkipsWhatIsOffScreen)
{
    Button* on = AddButton(Root(), "music", 300, 400);
    Button* off = AddButton(Root(), "music", 300, 400);
    off->SetVisible(false);
    AddButton(Root(), "aside", Eng().Content().width + 60.0, 400);

    Ring().Next();
    EXPECT_EQ(Ring().Focused(), on);
    Ring().Next();
    EXPECT_EQ(Ring().Focused(), on); // the only button on screen

    on->SetVisible(false);
    off->SetVisible(true);
    Eng().Advance(17);
    EXPECT_EQ(Ring().Focused(), off);
}

// The ring is drawn only while the keys are in use: an alert that opens after a touch has its
// first button in focus (Return answers it) without a ring; a key press shows the ring, a
// touch or click hides it again, and the ring's own press (Return) does not.
TEST_F(FocusRingTest, DrawnFromAKeyPressUntilTheNextTouch)
{
    auto ringDrawn = [this]
    {
        for (const auto& child : Eng().GetStage().Overlay().Children())
            if (dynamic_cast<const RoundedRect*>(child.get()) && child->IsVisible())
                return true;
        return false;
    };
    auto key = [this](const char* name)
    {
        KeyEvent k;
        k.name = name;
        Eng().QueueKey(k);
        k.phase = KeyPhase::Released;
        Eng().QueueKey(k);
        Eng().Advance(17);
    };
    AddButton(Root(), "far", 400, 1000);
    Eng().QueueTouch(Phase::Began, 10, 10);
    Eng().QueueTouch(Phase::Ended, 10, 10);
    Eng().Advance(17);
    std::vector<std::string> answers;
    Eng().GetAlerts().Show("Title", "Message", {"First", "Second"},
                           [&answers](int button) { answers.push_back(std::to_string(button)); });
    Eng().Advance(17);
    ASSERT_NE(Ring().Focused(), nullptr);
    EXPECT_FALSE(Ring().Shown());
    EXPECT_FALSE(ringDrawn());

    key("Shift");
    EXPECT_TRUE(Ring().Shown());
    EXPECT_TRUE(ringDrawn());
    // A touch anywhere hides it, the focus stays.
    Eng().QueueTouch(Phase::Began, 5, 5);
    Eng().QueueTouch(Phase::Ended, 5, 5);
    Eng().Advance(17);
    EXPECT_FALSE(ringDrawn());
    EXPECT_NE(Ring().Focused(), nullptr);
    // Tab shows it again on the next button; the ring's own press keeps it.
    Ring().Next();
    EXPECT_FALSE(ringDrawn());
    key("Tab");
    EXPECT_TRUE(ringDrawn());
    EXPECT_TRUE(Ring().Press());
    Eng().Advance(17);
    EXPECT_TRUE(Ring().Shown());
}
} // namespace
} // namespace engine::test
