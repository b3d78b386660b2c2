/*
 * Touches and hit lookups are played through a stage, and the order in which objects hear them is
 * read back from a log. Tests build overlapping boxes, hang handlers on them, send phases with
 * Touch or Tap and compare the log strings. Candidates run from the top-most object down, and a
 * handler's return value decides whether the next one below is asked. Later tests change the tree
 * or the touch focus while a touch is under way.
 */
#include "engine/display/Stage.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"

#include "engine/display/DisplayTestSupport.h"

#include <string>
#include <vector>

namespace engine::test
{
namespace
{
// Records every offered phase as "name:phase" and answers with `takes`.
class StageTest : public DisplayTest
{
  protected:
    std::vector<std::string> log;

    // The handler writes to the fixture's log, so it must not run after the test object is gone.
    // Calling this again on the same object replaces its handler, and returning o lets the call
    // wrap Box.
    template <class T> T* Listen(T* o, const std::string& name, bool takes)
    {
        o->SetTouchHandler(
            [this, name, takes](const TouchEvent& e)
            {
                static const char* phases[] = {"began", "moved", "ended", "cancelled"};
                log.push_back(name + ":" + phases[static_cast<int>(e.phase)]);
                return takes;
            });
        return o;
    }
    Rect* Box(Group& parent, double x, double y, double w, double h)
    {
        // The position is the box's centre: 100, 100 with size 50 x 50 covers 75..125 on both
        // axes, which the hit points in the tests rely on.
        Rect* r = parent.New<Rect>(w, h);
        r->SetPosition(x, y);
        return r;
    }
    std::vector<std::string> Names(const std::vector<DisplayObject*>& objects)
    {
        std::vector<std::string> out;
        for (auto* o : objects)
            if (!o->Name().empty())
                out.push_back(o->Name());
        return out;
    }
};

TEST_F(StageTest, HitListIsTopMostFirstDescendantsBeforeTheirGroupOverlayFirst)
{
    Group* g = Root().New<Group>();
    g->SetName("group");
    Box(*g, 100, 100, 50, 50)->SetName("bottom");
    Box(*g, 110, 110, 50, 50)->SetName("top");
    Box(Root(), 105, 105, 10, 10)->SetName("sibling-above");
    Box(Eng().GetStage().Overlay(), 100, 100, 500, 500)->SetName("overlay");

    // At 105 all the boxes overlap. At 80, "top" (85..135) and "sibling-above" (100..110) are
    // missed, while "bottom" (75..125) is still hit.
    EXPECT_EQ(Names(Eng().GetStage().HitList(105, 105)),
              (std::vector<std::string>{"overlay", "sibling-above", "top", "bottom", "group"}));
    // A group is a candidate only through a descendant under the point.
    EXPECT_EQ(Names(Eng().GetStage().HitList(80, 80)),
              (std::vector<std::string>{"overlay", "bottom", "group"}));
}

TEST_F(StageTest, UntakenPhasesPassToTheObjectBelowAndATakenOneStops)
{
    Rect* container = Listen(Box(Root(), 400, 400, 400, 400), "container", true);
    Rect* lower = Listen(Box(Root(), 400, 400, 52, 152), "lower", false);
    Rect* upper = Listen(Box(Root(), 400, 400, 140, 52), "upper", false);
    (void)container;
    (void)lower;
    (void)upper;
    Touch(Phase::Began, 400, 400);
    EXPECT_EQ(log, (std::vector<std::string>{"upper:began", "lower:began", "container:began"}));
    log.clear();
    // container took Began, yet Ended starts again at the top: taking a phase does not bind the
    // touch to the taker. Now that lower takes it, container hears nothing.
    Listen(lower, "lower", true);
    Touch(Phase::Ended, 400, 400);
    EXPECT_EQ(log, (std::vector<std::string>{"upper:ended", "lower:ended"}));
}

TEST_F(StageTest, HiddenObjectsAreNotHitUnlessHitTestable)
{
    Listen(Box(Root(), 100, 100, 50, 50), "below", true);
    Rect* invisible = Listen(Box(Root(), 100, 100, 50, 50), "invisible", true);
    invisible->SetVisible(false);
    Rect* clear = Listen(Box(Root(), 100, 100, 50, 50), "clear", true);
    clear->SetAlpha(0);
    Group* hidden = Root().New<Group>();
    hidden->SetVisible(false);
    Listen(Box(*hidden, 100, 100, 50, 50), "in-hidden-group", true);
    Tap(100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"below:began", "below:ended"}));

    log.clear();
    // Only invisible gets the override; it lies above below, so it now takes the tap first. clear
    // and the box in the hidden group stay skipped.
    invisible->SetHitTestable(true);
    Tap(100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"invisible:began", "invisible:ended"}));
}

TEST_F(StageTest, AClippingContainerOffersItsChildrenOnlyInsideItsClip)
{
    Container* c = Root().New<Container>(100, 100);
    c->SetPosition(200, 200);
    Listen(Box(*c, 0, 0, 400, 400), "inside", true); // reaches far past the clip
    // The clip covers 150..250 and the child 0..400, both around 200. So x = 290 is on the child
    // but off the clip, and x = 240 is on both.
    Touch(Phase::Began, 290, 200);
    Touch(Phase::Began, 240, 200);
    EXPECT_EQ(log, (std::vector<std::string>{"inside:began"}));
}

TEST_F(StageTest, RemovingObjectsInAHandlerIsSafeAndTheyAreFreedAtTheEndOfTheFrame)
{
    Rect* below = Listen(Box(Root(), 100, 100, 50, 50), "below", true);
    Rect* self = Box(Root(), 100, 100, 50, 50);
    self->SetTouchHandler(
        [&](const TouchEvent& e)
        {
            log.push_back("self");
            EXPECT_EQ(e.target, self);
            below->RemoveSelf();
            self->RemoveSelf(); // frees nothing yet: e and the handler stay valid
            log.push_back(e.target == self ? "still-valid" : "?");
            return false;
        });
    const size_t before = Eng().Stats().displayObjects;
    Touch(Phase::Began, 100, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "still-valid"})); // "below" was removed: not offered
    EXPECT_EQ(Root().NumChildren(), 0u);
    EXPECT_EQ(Eng().Stats().displayObjects, before - 2);
}

TEST_F(StageTest, AnObjectFreedOutrightByAHandlerIsNotOfferedThePhase)
{
    Group* scene = Root().New<Group>();
    Listen(Box(*scene, 100, 100, 50, 50), "scene", true);
    Rect* top = Box(Root(), 100, 100, 50, 50);
    top->SetTouchHandler(
        [&](const TouchEvent&)
        {
            // Detach hands over ownership and reset() destroys the group at once, while the box
            // inside it is still waiting below top for its turn.
            Root().Detach(scene).reset();
            return false;
        });
    Touch(Phase::Began, 100, 100);
    EXPECT_TRUE(log.empty());
}

TEST_F(StageTest, FocusSendsLaterPhasesToTheFocusedObjectWithTheStartPoint)
{
    std::vector<TouchEvent> seen;
    Rect* b = Box(Root(), 100, 100, 50, 50);
    b->SetTouchHandler(
        [&](const TouchEvent& e)
        {
            // Began at 110, 90 lies on b (75..125) and sets the focus; the two phases at 500, 500
            // then reach b, past the box that lies there.
            seen.push_back(e);
            if (e.phase == Phase::Began)
                Eng().GetStage().SetFocus(e.id, b);
            return true;
        });
    Listen(Box(Root(), 500, 500, 50, 50), "elsewhere", true);
    Touch(Phase::Began, 110, 90);
    Touch(Phase::Moved, 500, 500);
    Touch(Phase::Ended, 500, 500);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].phase, Phase::Ended);
    EXPECT_DOUBLE_EQ(seen[2].xStart, 110);
    EXPECT_DOUBLE_EQ(seen[2].yStart, 90);
    EXPECT_TRUE(log.empty());
    // The focus ended with the touch.
    Touch(Phase::Began, 500, 500);
    EXPECT_EQ(log, (std::vector<std::string>{"elsewhere:began"}));
}

TEST_F(StageTest, FocusOnARemovedObjectFallsBackToOrdinaryDispatch)
{
    Rect* b = Box(Root(), 100, 100, 50, 50);
    b->SetTouchHandler(
        [&](const TouchEvent& e)
        {
            Eng().GetStage().SetFocus(e.id, b);
            return true;
        });
    Listen(Box(Root(), 500, 500, 50, 50), "elsewhere", true);
    Touch(Phase::Began, 100, 100);
    // b leaves between the phases while it holds the focus, so Ended is dispatched by position and
    // reaches the box at 500, 500.
    b->RemoveSelf();
    Touch(Phase::Ended, 500, 500);
    EXPECT_EQ(log, (std::vector<std::string>{"elsewhere:ended"}));
}
} // namespace
} // namespace engine::test
