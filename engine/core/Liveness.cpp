#include "engine/core/Liveness.h"

#include "engine/core/SlotTable.h"

namespace engine
{
namespace
{
// Never destroyed: owners that are static objects of their own may go after any other
// static, and still have to find the table.
SlotTable<const Liveness>& Table()
{
    static SlotTable<const Liveness>* table = new SlotTable<const Liveness>();
    return *table;
}

uint64_t NextId()
{
    static uint64_t next = 1;
    return next++;
}
} // namespace

Liveness::Liveness() : mId(NextId())
{
    mSlot = Table().Take(*this, mId);
}

Liveness::~Liveness()
{
    End();
}

void Liveness::End()
{
    Table().Free(mSlot);
    mSlot = 0;
}

Liveness::Guard Liveness::Watch() const
{
    Guard guard;
    guard.mSlot = mSlot;
    guard.mId = mSlot ? mId : 0;
    return guard;
}

bool Liveness::Guard::IsAlive() const
{
    return mSlot != 0 && Table().Resolve(mSlot, mId) != nullptr;
}

size_t Liveness::LiveCount()
{
    return Table().LiveSlots();
}
} // namespace engine
