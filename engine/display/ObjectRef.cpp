#include "engine/display/ObjectRef.h"

#include "engine/core/Runtime.h"
#include "engine/display/Stage.h"

namespace engine
{
ObjectTable::~ObjectTable()
{
    for (Slot& s : mSlots)
        if (s.object)
        {
            s.object->mTable = nullptr;
            s.object->mSlot = 0;
        }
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
    uint32_t slot;
    if (!mFree.empty())
    {
        slot = mFree.back();
        mFree.pop_back();
    }
    else
    {
        slot = static_cast<uint32_t>(mSlots.size());
        mSlots.emplace_back();
    }
    mSlots[slot] = Slot{&object, object.Id()};
    object.mTable = this;
    object.mSlot = slot;
    return slot;
}

void ObjectTable::Release(DisplayObject& object)
{
    if (object.mTable != this || object.mSlot == 0)
        return;
    mSlots[object.mSlot] = Slot{};
    mFree.push_back(object.mSlot);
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
