#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine
{
// The one way the engine answers "is it still there?": a table of slots, each pairing an
// object with its id. Ids are never reused, so the id serves as the slot's generation: a
// freed slot is handed to later objects, and a (slot, id) pair taken from an earlier holder
// resolves to nothing. Looking one up is one index and one comparison. The stage keeps one
// for its display objects (ObjectRef); Liveness keeps one for everything else.
template <class T> class SlotTable
{
  public:
    // Lists `object` under `id` (not 0) and returns its slot (never 0).
    uint32_t Take(T& object, uint64_t id)
    {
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
        mSlots[slot] = Slot{&object, id};
        return slot;
    }

    // Frees the slot; every pair naming it resolves to nothing from now on.
    void Free(uint32_t slot)
    {
        if (slot == 0 || slot >= mSlots.size() || !mSlots[slot].object)
            return;
        mSlots[slot] = Slot{};
        mFree.push_back(slot);
    }

    T* Resolve(uint32_t slot, uint64_t id) const
    {
        if (slot == 0 || slot >= mSlots.size())
            return nullptr;
        const Slot& s = mSlots[slot];
        return s.id == id ? s.object : nullptr;
    }

    // Calls `f(object)` for every listed object.
    template <class F> void ForEach(F&& f) const
    {
        for (const Slot& s : mSlots)
            if (s.object)
                f(*s.object);
    }

    // Slots in use, for tests and statistics.
    size_t LiveSlots() const { return mSlots.size() - 1 - mFree.size(); }

  private:
    struct Slot
    {
        T* object = nullptr;
        uint64_t id = 0;
    };
    std::vector<Slot> mSlots{Slot{}}; // slot 0 means "none" and is never handed out
    std::vector<uint32_t> mFree;
};
} // namespace engine
