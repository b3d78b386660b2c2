#include "engine/display/ObjectRef.h"

#include "engine/core/Runtime.h"
#include "engine/display/Stage.h"

namespace engine
{
ObjectTable::~ObjectTable()
{
    mSlots.ForEach(
        [](DisplayObject& object)
        {
            object.mTable = nullptr;
            object.mSlot = 0;
        });
}

uint32_t ObjectTable::SlotOf(DisplayObject& object)
{
    if (object.IsRemoved())
        return 0;
    if (object.mTable == this)
        return object.mSlot;
    // Listed in another engine's table (two engines alive at once, as some tests have): the
    // object moves to this one.
    if (object.mTable)
        object.mTable->Release(object);
    object.mSlot = mSlots.Take(object, object.Id());
    object.mTable = this;
    return object.mSlot;
}

void ObjectTable::Release(DisplayObject& object)
{
    if (object.mTable != this || object.mSlot == 0)
        return;
    mSlots.Free(object.mSlot);
    object.mTable = nullptr;
    object.mSlot = 0;
}

namespace detail
{
uint32_t SlotFor(DisplayObject& object)
{
    return HasCurrent() ? Current().GetStage().Objects().SlotOf(object) : 0;
}

DisplayObject* ResolveRef(uint32_t slot, uint64_t id)
{
    if (slot == 0 || !HasCurrent())
        return nullptr;
    return Current().GetStage().Objects().Resolve(slot, id);
}
} // namespace detail
} // namespace engine
