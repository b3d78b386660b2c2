#include "engine/display/ObjectRef.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"

#include "engine/display/DisplayTestSupport.h"

#include <memory>

namespace engine::test
{
namespace
{
class ObjectRefTest : public DisplayTest
{
  protected:
    ObjectTable& Table() { return Eng().GetStage().Objects(); }
};

TEST_F(ObjectRefTest, ResolvesUntilRemovedAndAfterwardsStaysEmpty)
{
    Group* g = Root().New<Group>();
    Rect* r = g->New<Rect>(10, 10);
    ObjectRef<Rect> ref = ObjectRef<Rect>::To(*r);
    ObjectRef<DisplayObject> base = ref;
    EXPECT_EQ(ref.Get(), r);
    EXPECT_EQ(base.Get(), r);
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref.Id(), r->Id());

    // Removing an ancestor empties the reference at once, before the object is freed at the
    // end of the frame.
    g->RemoveSelf();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(base);
    Eng().Advance(testsupport::FRAME_MS);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(Table().LiveSlots(), 0u);
    EXPECT_EQ(ref.Id(), base.Id()); // the id is kept for messages and comparisons
}

TEST_F(ObjectRefTest, EmptyForNullRemovedAndReset)
{
    EXPECT_FALSE(ObjectRef<Rect>());
    EXPECT_FALSE(ObjectRef<Rect>::To(nullptr));
    Rect* r = Root().New<Rect>(10, 10);
    auto ref = RefTo(*r);
    ref.Reset();
    EXPECT_FALSE(ref);
    r->RemoveSelf();
    EXPECT_FALSE(RefTo(*r)); // a removed object is never handed a slot
    EXPECT_EQ(Table().LiveSlots(), 0u);
}

TEST_F(ObjectRefTest, DestroyingAnObjectOutsideTheTreeEmptiesItsReferences)
{
    auto owned = std::make_unique<Rect>(5, 5);
    auto ref = RefTo(*owned);
    EXPECT_EQ(ref.Get(), owned.get());
    owned.reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(Table().LiveSlots(), 0u);
}

TEST_F(ObjectRefTest, ASlotHandedToALaterObjectDoesNotAnswerOldReferences)
{
    Rect* first = Root().New<Rect>(1, 1);
    auto old = RefTo(*first);
    first->RemoveSelf();
    Rect* second = Root().New<Rect>(1, 1);
    auto fresh = RefTo(*second);
    EXPECT_EQ(Table().LiveSlots(), 1u); // the slot came back and was handed out again
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(fresh.Get(), second);
    EXPECT_FALSE(old == fresh);
    EXPECT_TRUE(fresh == RefTo(*second)); // one slot per object, however many references
    EXPECT_EQ(Table().LiveSlots(), 1u);
}

TEST_F(ObjectRefTest, AReferenceFromAnEarlierEngineResolvesToNothing)
{
    auto old = RefTo(*Root().New<Rect>(1, 1));
    MakeEngine(640, 1136); // the same slot number in the new table belongs to a new object
    Rect* now = Root().New<Rect>(1, 1);
    auto fresh = RefTo(*now);
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(fresh.Get(), now);
}

TEST_F(ObjectRefTest, AnObjectThatOutlivesItsEngineForgetsTheTable)
{
    auto owned = std::make_unique<Rect>(5, 5);
    auto ref = RefTo(*owned);
    MakeEngine(640, 1136);
    EXPECT_FALSE(ref);
    owned.reset(); // must not reach into the first engine's freed table
    EXPECT_EQ(Table().LiveSlots(), 0u);
}

TEST_F(ObjectRefTest, BoundCallbacksRunOnlyWhileTheirOwnerIsInPlay)
{
    Rect* owner = Root().New<Rect>(10, 10);
    int calls = 0;
    auto touch = Bind(*owner,
                      [&calls](const TouchEvent&)
                      {
                          ++calls;
                          return true;
                      });
    auto plain = Bind(*owner, [&calls](int by) { calls += by; });
    TouchHandler handler = touch; // fits where a touch handler is expected
    EXPECT_TRUE(handler(TouchEvent{}));
    plain(10);
    EXPECT_EQ(calls, 11);

    owner->RemoveSelf();
    EXPECT_FALSE(handler(TouchEvent{})); // untaken: the phase goes on to the object below
    plain(10);
    EXPECT_EQ(calls, 11);
}

TEST_F(ObjectRefTest, ACallbackMayRemoveItsOwnOwner)
{
    Rect* owner = Root().New<Rect>(10, 10);
    int calls = 0;
    auto fn = Bind(*owner,
                   [owner, &calls]
                   {
                       ++calls;
                       owner->RemoveSelf();
                   });
    fn();
    fn();
    Eng().Advance(testsupport::FRAME_MS);
    fn();
    EXPECT_EQ(calls, 1);
}
} // namespace
} // namespace engine::test
