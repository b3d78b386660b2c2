#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Liveness.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
// What every entry of a BoundEntries list carries; the list sets all four.
struct BoundEntry
{
    uint64_t id = 0;         // never reused, so a stale handle matches nothing
    uint64_t firstFrame = 0; // the first frame that may step it
    uint64_t boundId = 0;    // the display object it ends with; 0 = not bound
    bool dead = false;       // cancelled or finished; swept out when no step is running
};

// The bookkeeping shared by timers, frame listeners and tweens: entries with handles, bound to
// display objects, stepped once per frame while the callbacks they run add and cancel
// entries. Entries added while a frame is open first step on the next frame. `Entry` derives
// from BoundEntry.
template <typename Entry> class BoundEntries
{
  public:
    BoundEntries() = default;
    // Handles hold the address of this list; it must never move.
    BoundEntries(const BoundEntries&) = delete;
    BoundEntries& operator=(const BoundEntries&) = delete;

    Handle Add(std::shared_ptr<Entry> entry, uint64_t boundId)
    {
        entry->id = mNextId++;
        entry->firstFrame = mFrame + 1;
        entry->boundId = boundId;
        entry->dead = false;
        const uint64_t id = entry->id;
        mEntries.push_back(std::move(entry));
        // A handle that outlives the list (and its engine) cancels nothing instead of touching
        // freed memory.
        return Handle(id, mLife.Bind([this](uint64_t which) { Cancel(which); }));
    }

    void Cancel(uint64_t id)
    {
        Kill([id](const Entry& e) { return e.id == id; });
    }

    void CancelBoundTo(uint64_t objectId)
    {
        if (objectId != 0)
            Kill([objectId](const Entry& e) { return e.boundId == objectId; });
    }

    size_t Count() const
    {
        return static_cast<size_t>(
            std::count_if(mEntries.begin(), mEntries.end(), [](const auto& e) { return !e->dead; }));
    }

    size_t CountBoundTo(uint64_t objectId) const
    {
        return static_cast<size_t>(std::count_if(mEntries.begin(), mEntries.end(),
                                                 [objectId](const auto& e)
                                                 { return !e->dead && e->boundId == objectId; }));
    }

    // Calls `f(entry)` for every live entry, in the order they were added.
    template <typename F> void ForEachLive(F&& f) const
    {
        for (const auto& e : mEntries)
            if (!e->dead)
                f(static_cast<const Entry&>(*e));
    }

    // Opens a frame: entries added from here on (by any callback of this frame) first step
    // on the next one.
    void BeginStep()
    {
        ++mFrame;
        mFrameOpen = true;
    }

    // Calls `step(entry)` for every live entry that may step in this frame, in the order they
    // were added; opens the frame first if BeginStep was not called. `step` may add and cancel
    // entries (its own included): entries added are not reached in this pass, cancelled ones
    // are skipped, and the entry being stepped stays alive until `step` returns.
    template <typename Step> void StepAll(Step&& step)
    {
        if (!mFrameOpen)
            BeginStep();
        mStepping = true;
        const size_t count = mEntries.size();
        for (size_t i = 0; i < count; ++i)
        {
            // A copy: adding entries may move the vector.
            std::shared_ptr<Entry> e = mEntries[i];
            if (!e->dead && e->firstFrame <= mFrame)
                step(*e);
        }
        mStepping = false;
        mFrameOpen = false;
        Sweep();
    }

  private:
    template <typename Pred> void Kill(Pred pred)
    {
        for (auto& e : mEntries)
            if (pred(*e))
                e->dead = true;
        // During a step the loop still indexes the vector; it sweeps when it is done.
        if (!mStepping)
            Sweep();
    }

    void Sweep()
    {
        std::erase_if(mEntries, [](const auto& e) { return e->dead; });
    }

    std::vector<std::shared_ptr<Entry>> mEntries;
    uint64_t mNextId = 1;
    uint64_t mFrame = 0; // frames begun so far
    bool mFrameOpen = false;
    bool mStepping = false;
    Liveness mLife;
};
} // namespace engine
