/*
 * Checks the display tree on a live engine: which changes move the draw revision, how anchors,
 * scales and nesting turn into bounds, what counts as shown, and who owns an object when it is
 * removed, destroyed, adopted or detached. The tests build small trees below Root(), where New
 * creates a child that its parent owns and returns a plain pointer to it. Removal takes effect at
 * once, but the memory is freed at the end of the frame, so the lifetime tests compare the state
 * before and after an Advance.
 */
#include "engine/display/DisplayObject.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/display/Stage.h"
#include "engine/display/Text.h"

#include "engine/display/DisplayTestSupport.h"

#include <functional>

namespace engine::test
{
namespace
{
using DisplayObjectTest = DisplayTest;

// The expected corner is the position less the anchor's share of the size: left = 200 - ax * 100
// and top = 300 - ay * 50. An anchor of (1, 0.5) gives 100 and 275.
struct AnchorCase
{
    double ax, ay;
    double left, top; // content bounds of a 100 x 50 rectangle positioned at (200, 300)
};

// Every change to what is drawn counts, and only a change: the window draws a frame only when
// the count moved.
TEST_F(DisplayObjectTest, DrawRevisionCountsChangesToWhatIsDrawnAndNothingElse)
{
    Group* group = Root().New<Group>();
    RoundedRect* plate = group->New<RoundedRect>(100, 50, 8);
    Text* label = group->New<Text>("one", "Test", 20);
    plate->SetPosition(10, 20);
    plate->SetFillColor(10, 20, 30);
    label->SetColor(1, 2, 3);

    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool sameTwice = true; // doing it again sets the value it already has
    };
    // The cases run in this order on the same objects, each starting from what the one before
    // left. "y" repeats x = 11 so that y alone changes, and from "visibility" on the plate is
    // hidden, yet its later changes must still count. "child removed" comes last because Child(0)
    // is the plate that the earlier cases use.
    const Case cases[] = {
        {"x", [&] { plate->SetX(11); }},
        {"y", [&] { plate->SetPosition(11, 21); }},
        {"scale", [&] { plate->SetScale(2, 1); }},
        {"alpha", [&] { plate->SetAlpha(0.5); }},
        {"visibility", [&] { plate->SetVisible(false); }},
        {"anchor", [&] { plate->SetAnchor(0, 0); }},
        {"tint", [&] { plate->SetTint(1, 2, 3); }},
        {"fill", [&] { plate->SetFillColor(10, 20, 31); }},
        {"stroke", [&] { plate->SetStrokeWidth(2); }},
        {"text", [&] { label->SetText("two"); }},
        {"text colour", [&] { label->SetColor(1, 2, 4); }},
        {"mask", [&] { group->SetMask("images/mask.png"); }},
        {"child added", [&] { group->New<Rect>(5, 5); }, false},
        {"child removed", [&] { group->Child(0)->RemoveSelf(); }, false},
    };
    for (const Case& c : cases)
    {
        // The counter belongs to the class, not to one object, so a case compares it before and
        // after its change and relies on no absolute value.
        uint64_t before = DisplayObject::DrawRevision();
        c.change();
        EXPECT_NE(DisplayObject::DrawRevision(), before) << c.what;
        if (!c.sameTwice)
            continue;
        before = DisplayObject::DrawRevision();
        c.change();
        EXPECT_EQ(DisplayObject::DrawRevision(), before) << c.what << " set to the value it had";
    }
    const uint64_t before = DisplayObject::DrawRevision();
    label->SetName("label");
    label->SetHitTestable(true);
    label->SetTouchHandler([](const TouchEvent&) { return true; });
    EXPECT_EQ(DisplayObject::DrawRevision(), before) << "nothing drawn changed";
}

TEST_F(DisplayObjectTest, AnchorPicksThePointThePositionRefersTo)
{
    const AnchorCase cases[] = {
        {0, 0, 200, 300},   {0.5, 0, 150, 300}, {1, 0, 100, 300},   {0, 0.5, 200, 275}, {0.5, 0.5, 150, 275},
        {1, 0.5, 100, 275}, {0, 1, 200, 250},   {0.5, 1, 150, 250}, {1, 1, 100, 250},
    };
    for (const AnchorCase& c : cases)
    {
        Rect* r = Root().New<Rect>(100, 50);
        r->SetAnchor(c.ax, c.ay);
        r->SetPosition(200, 300);
        const Bounds local = r->LocalBounds();
        // Local bounds are measured from the anchor point, so they hold the anchor's offset but
        // not the position.
        EXPECT_DOUBLE_EQ(local.left, -c.ax * 100);
        EXPECT_DOUBLE_EQ(local.top, -c.ay * 50);
        const Bounds b = r->ContentBounds();
        EXPECT_DOUBLE_EQ(b.left, c.left) << c.ax << "," << c.ay;
        EXPECT_DOUBLE_EQ(b.top, c.top) << c.ax << "," << c.ay;
        EXPECT_DOUBLE_EQ(b.width, 100);
        EXPECT_DOUBLE_EQ(b.height, 50);
    }
}

TEST_F(DisplayObjectTest, GroupBoundsAreTheUnionOfScaledChildrenAndIgnoreAnchors)
{
    Group* g = Root().New<Group>();
    g->SetAnchor(1, 1); // no effect on a group
    g->SetPosition(100, 100);
    g->SetScale(2, 2);
    // A group has no size of its own: without children it measures 0.
    EXPECT_DOUBLE_EQ(g->Width(), 0);
    Rect* a = g->New<Rect>(20, 10); // centred at (0, 0): -10..10 x -5..5
    Rect* b = g->New<Rect>(10, 10);
    b->SetAnchor(0, 0);
    b->SetPosition(30, 40);
    b->SetScale(3, 1); // 30..60 x 40..50
    (void)a;
    // The union of both children is -10..60 x -5..50, which gives 70 x 55. The group's scale of 2
    // and its position then turn the left edge into 100 + 2 * -10 = 80 and the width into 140.
    const Bounds local = g->LocalBounds();
    EXPECT_DOUBLE_EQ(local.left, -10);
    EXPECT_DOUBLE_EQ(local.top, -5);
    EXPECT_DOUBLE_EQ(g->Width(), 70);
    EXPECT_DOUBLE_EQ(g->Height(), 55);
    const Bounds content = g->ContentBounds();
    EXPECT_DOUBLE_EQ(content.left, 80);
    EXPECT_DOUBLE_EQ(content.top, 90);
    EXPECT_DOUBLE_EQ(content.width, 140);
    EXPECT_DOUBLE_EQ(content.height, 110);

    // The point passes through the child's transform first and the group's second: x goes 5 to 30
    // + 3 * 5 = 45, then to 100 + 2 * 45 = 190. ContentToLocal must undo both.
    const Point p = b->LocalToContent(5, 5);
    EXPECT_DOUBLE_EQ(p.x, 100 + 2 * (30 + 3 * 5));
    EXPECT_DOUBLE_EQ(p.y, 100 + 2 * (40 + 5));
    const Point back = b->ContentToLocal(p.x, p.y);
    EXPECT_DOUBLE_EQ(back.x, 5);
    EXPECT_DOUBLE_EQ(back.y, 5);

    Container* clip = Root().New<Container>(300, 100);
    clip->New<Rect>(1000, 1000);
    EXPECT_DOUBLE_EQ(clip->Width(), 300); // a container's size is its clip, not its content
    EXPECT_DOUBLE_EQ(clip->LocalBounds().left, -150);
}

TEST_F(DisplayObjectTest, ShownBoundsLeaveOutHiddenAndTransparentChildren)
{
    Group* g = Root().New<Group>();
    g->New<Rect>(20, 10); // -10..10 x -5..5
    Rect* below = g->New<Rect>(20, 100);
    below->SetPosition(0, 100); // what a closed menu keeps transparent below its row
    below->SetAlpha(0);
    Group* inner = g->New<Group>();
    inner->New<Rect>(10, 10)->SetVisible(false);
    inner->New<Rect>(4, 4)->SetPosition(30, 0); // 28..32 x -2..2
    // The plain bounds still count the transparent child, which covers y 50..150, so they run from
    // -5 to 150.
    EXPECT_DOUBLE_EQ(g->LocalBounds().height, 155);
    const Bounds shown = g->ShownLocalBounds();
    EXPECT_DOUBLE_EQ(shown.left, -10);
    EXPECT_DOUBLE_EQ(shown.top, -5);
    // From -10 to 32: the inner group adds its visible 4 x 4 child and leaves out the hidden one.
    EXPECT_DOUBLE_EQ(shown.width, 42);
    EXPECT_DOUBLE_EQ(shown.height, 10);
    inner->SetVisible(false);
    EXPECT_DOUBLE_EQ(g->ShownLocalBounds().width, 20);
    g->Child(0)->SetVisible(false);
    EXPECT_TRUE(g->ShownLocalBounds().Empty());
}

TEST_F(DisplayObjectTest, ShownOnScreenFollowsVisibilityAndAlphaOfAncestors)
{
    Group* g = Root().New<Group>();
    Rect* r = g->New<Rect>(10, 10);
    EXPECT_TRUE(r->IsShownOnScreen());
    g->SetAlpha(0);
    EXPECT_FALSE(r->IsShownOnScreen());
    // Makes the group's alpha visible again, so that the next check fails on visibility alone.
    g->SetAlpha(0.5);
    g->SetVisible(false);
    EXPECT_FALSE(r->IsShownOnScreen());
}

TEST_F(DisplayObjectTest, RemoveSelfDetachesAtOnceCancelsBoundTweensAndFreesAtEndOfFrame)
{
    Group* g = Root().New<Group>();
    Rect* child = g->New<Rect>(10, 10);
    Rect* other = Root().New<Rect>(10, 10);
    TweenTo to;
    to.x = 100;
    to.timeMs = 1000;
    Eng().GetTweens().To(child, to);
    Eng().GetTweens().To(other, to);
    ASSERT_EQ(Eng().GetTweens().Count(), 2u);
    // Taken after all objects exist, so the drop of 2 at the end is exactly the group and its
    // child.
    const size_t before = Eng().Stats().displayObjects;

    g->RemoveSelf();
    EXPECT_TRUE(g->IsRemoved());
    EXPECT_TRUE(child->IsRemoved());
    EXPECT_FALSE(other->IsRemoved());
    EXPECT_EQ(Root().NumChildren(), 1u);
    EXPECT_EQ(Eng().GetTweens().Count(), 1u);        // the child's tween went with it
    EXPECT_EQ(Eng().Stats().displayObjects, before); // still alive until the frame ends
    g->RemoveSelf();                                 // a second removal is harmless

    Eng().Advance(1000.0 / 60);
    EXPECT_EQ(Eng().Stats().displayObjects, before - 2);
}

TEST_F(DisplayObjectTest, DestroyingATreeCancelsWhatIsBoundToEveryDescendant)
{
    // This tree is never attached to the root, so the destructors alone must cancel the tween,
    // here for an object two levels down.
    auto tree = std::make_unique<Group>();
    Group* inner = tree->New<Group>();
    Rect* leaf = inner->New<Rect>(5, 5);
    TweenTo to;
    to.alpha = 0;
    Eng().GetTweens().To(leaf, to);
    ASSERT_EQ(Eng().GetTweens().Count(), 1u);
    tree.reset();
    EXPECT_EQ(Eng().GetTweens().Count(), 0u);
}

TEST_F(DisplayObjectTest, AdoptMovesAChildOnTopAndDetachHandsOwnershipBack)
{
    Group* a = Root().New<Group>();
    Group* b = Root().New<Group>();
    Rect* r = a->New<Rect>(5, 5);
    b->New<Rect>(5, 5);
    b->Adopt(r);
    EXPECT_EQ(a->NumChildren(), 0u);
    // The adopted child becomes the last one, and later children lie on top.
    EXPECT_EQ(b->Child(1), r);
    EXPECT_EQ(r->Parent(), b);
    b->Adopt(b); // into itself: refused
    // The root is an ancestor of this group, so taking it in would close a loop of parents. The
    // unchanged child count of the root's parent shows that it stayed in place.
    a->Adopt(&Root());
    EXPECT_EQ(Root().Parent()->NumChildren(), 2u);

    // Detaching is not removal: the object leaves its parent but stays usable, and the returned
    // pointer frees it when the test body ends. A second Detach finds no such child and returns
    // null.
    std::unique_ptr<DisplayObject> owned = b->Detach(r);
    EXPECT_EQ(owned.get(), r);
    EXPECT_EQ(r->Parent(), nullptr);
    EXPECT_FALSE(r->IsRemoved());
    EXPECT_EQ(b->Detach(r), nullptr);
}
} // namespace
} // namespace engine::test
