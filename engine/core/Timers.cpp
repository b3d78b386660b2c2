/*
 * Runs callbacks on the engine's frames: timers once their due time is reached, frame listeners on
 * each frame until cancelled. Both keep shared entries in the order added and work alike:
 * BeginStep opens a frame, Step runs the entries that may run and closes it. Cancelling marks an
 * entry dead, and Sweep erases it at once or, during a step, at the step's end. The returned
 * handle cancels through a weak link to its owner.
 */
#include "engine/core/Timers.h"

#include "engine/display/DisplayObject.h"

#include <algorithm>

namespace engine
{
namespace
{
template <typename Owner> std::function<void(uint64_t)> CancelThrough(const std::shared_ptr<Owner*>& self)
{
    // Weak, so a handle that outlives its owner finds nothing to lock and cancels nothing.
    std::weak_ptr<Owner*> weak = self;
    return [weak](uint64_t id)
    {
        if (auto owner = weak.lock())
            (*owner)->Cancel(id);
    };
}
} // namespace

struct Timers::Entry
{
    uint64_t id = 0;
    double due = 0;     // ms on the engine clock
    double period = 0;  // ms
    int iterations = 1; // 0 = forever
    int fired = 0;
    uint64_t firstFrame = 0; // the first frame that may fire it
    uint64_t boundId = 0;    // 0 = not bound
    bool dead = false;
    std::function<void()> fn;
};

Timers::Timers() : mSelf(std::make_shared<Timers*>(this)) {}

Timers::~Timers() = default;

TimerHandle Timers::After(double delayMs, std::function<void()> fn, const DisplayObject* bound)
{
    return Add(delayMs, std::move(fn), 1, bound);
}

TimerHandle Timers::Every(double periodMs, std::function<void()> fn, int iterations,
                          const DisplayObject* bound)
{
    // A negative count becomes 0 and so repeats forever.
    return Add(periodMs, std::move(fn), std::max(0, iterations), bound);
}

TimerHandle Timers::Add(double periodMs, std::function<void()> fn, int iterations, const DisplayObject* bound)
{
    auto e = std::make_shared<Entry>();
    e->id = mNextId++;
    e->period = std::max(0.0, periodMs);
    // Counted from the time the clock last gave this object, not from the moment of the call.
    e->due = mNow + e->period;
    e->iterations = iterations;
    // Added after BeginStep has opened frame 5, a timer gets 6 here, and the Step of frame 5
    // passes it over even with a delay of 0.
    e->firstFrame = mFrame + 1;
    e->boundId = bound ? bound->Id() : 0;
    e->fn = std::move(fn);
    mEntries.push_back(e);
    return TimerHandle(e->id, CancelThrough(mSelf));
}

void Timers::Cancel(uint64_t id)
{
    for (auto& e : mEntries)
        if (e->id == id)
            e->dead = true;
    // Erasing during a step would shift the entries under the index Step walks by, so Step sweeps
    // when its loop is done.
    if (!mStepping)
        Sweep();
}

void Timers::CancelBoundTo(uint64_t objectId)
{
    // 0 marks unbound entries; without this test it would cancel all of them.
    if (objectId == 0)
        return;
    for (auto& e : mEntries)
        if (e->boundId == objectId)
            e->dead = true;
    if (!mStepping)
        Sweep();
}

size_t Timers::Count() const
{
    return static_cast<size_t>(
        std::count_if(mEntries.begin(), mEntries.end(), [](const auto& e) { return !e->dead; }));
}

void Timers::Sweep()
{
    std::erase_if(mEntries, [](const auto& e) { return e->dead; });
}

void Timers::BeginStep(double nowMs)
{
    mNow = nowMs;
    ++mFrame;
    mFrameOpen = true;
}

void Timers::Step(double nowMs)
{
    // If BeginStep has already run, the frame must not advance again, or timers added since then
    // could fire in this one.
    if (!mFrameOpen)
        BeginStep(nowMs);
    mNow = nowMs;
    mStepping = true;
    // Timers made during this frame (also by the touch handlers and listeners that ran before
    // this step) count from this frame and fire on a later one.
    const size_t count = mEntries.size();
    for (size_t i = 0; i < count; ++i)
    {
        std::shared_ptr<Entry> e = mEntries[i];
        if (e->dead || e->firstFrame > mFrame || nowMs < e->due)
            continue;
        ++e->fired;
        // Settled before the callback runs, so a one-shot is already dead during its own call. A
        // repeating timer due at 100 with period 50, reached only at 220, is next due at 220, not
        // 150.
        if (e->iterations != 0 && e->fired >= e->iterations)
            e->dead = true;
        else
            // Never due again within this frame; after a stall it does not try to catch up.
            e->due = std::max(e->due + e->period, nowMs);
        // The callback may cancel this or any timer, or add new ones (which may move the
        // vector); `e` keeps this entry alive for the call.
        if (e->fn)
            e->fn();
    }
    mStepping = false;
    mFrameOpen = false;
    Sweep();
}

struct FrameListeners::Entry
{
    uint64_t id = 0;
    uint64_t firstFrame = 0;
    uint64_t boundId = 0;
    bool dead = false;
    std::function<void()> fn;
};

FrameListeners::FrameListeners() : mSelf(std::make_shared<FrameListeners*>(this)) {}

FrameListeners::~FrameListeners() = default;

ListenerHandle FrameListeners::Add(std::function<void()> fn, const DisplayObject* bound)
{
    auto e = std::make_shared<Entry>();
    e->id = mNextId++;
    e->boundId = bound ? bound->Id() : 0;
    e->firstFrame = mFrame + 1;
    e->fn = std::move(fn);
    mEntries.push_back(e);
    return ListenerHandle(e->id, CancelThrough(mSelf));
}

void FrameListeners::Cancel(uint64_t id)
{
    for (auto& e : mEntries)
        if (e->id == id)
            e->dead = true;
    if (!mStepping)
        Sweep();
}

void FrameListeners::CancelBoundTo(uint64_t objectId)
{
    if (objectId == 0)
        return;
    for (auto& e : mEntries)
        if (e->boundId == objectId)
            e->dead = true;
    if (!mStepping)
        Sweep();
}

size_t FrameListeners::Count() const
{
    return static_cast<size_t>(
        std::count_if(mEntries.begin(), mEntries.end(), [](const auto& e) { return !e->dead; }));
}

void FrameListeners::Sweep()
{
    std::erase_if(mEntries, [](const auto& e) { return e->dead; });
}

void FrameListeners::BeginStep()
{
    ++mFrame;
    mFrameOpen = true;
}

void FrameListeners::Step()
{
    if (!mFrameOpen)
        BeginStep();
    mStepping = true;
    const size_t count = mEntries.size();
    for (size_t i = 0; i < count; ++i)
    {
        std::shared_ptr<Entry> e = mEntries[i];
        // Tested just before each call, so a listener cancelled by an earlier one in the same
        // frame no longer runs.
        if (!e->dead && e->firstFrame <= mFrame && e->fn)
            e->fn();
    }
    mStepping = false;
    mFrameOpen = false;
    Sweep();
}
} // namespace engine
