#include "engine/anim/Timers.h"

#include "engine/display/DisplayObject.h"

#include <algorithm>

namespace engine
{
namespace
{
// Far below a frame and far above the round-off of millisecond sums over days of run time.
constexpr double TIME_SLACK_MS = 1e-6;

uint64_t BoundIdOf(const DisplayObject* bound)
{
    return bound ? bound->Id() : 0;
}
} // namespace

struct Timers::Entry : BoundEntry
{
    double due = 0;     // ms on the engine clock
    double period = 0;  // ms
    int iterations = 1; // 0 = forever
    int fired = 0;
    std::function<void()> fn;
};

Timers::Timers() = default;

Timers::~Timers() = default;

TimerHandle Timers::After(double delayMs, std::function<void()> fn, const DisplayObject* bound)
{
    return Add(delayMs, std::move(fn), 1, bound);
}

TimerHandle Timers::Every(double periodMs, std::function<void()> fn, int iterations,
                          const DisplayObject* bound)
{
    return Add(periodMs, std::move(fn), std::max(0, iterations), bound);
}

TimerHandle Timers::Add(double periodMs, std::function<void()> fn, int iterations, const DisplayObject* bound)
{
    auto e = std::make_shared<Entry>();
    e->period = std::max(0.0, periodMs);
    e->due = mNow + e->period;
    e->iterations = iterations;
    e->fn = std::move(fn);
    return mEntries.Add(std::move(e), BoundIdOf(bound));
}

void Timers::Cancel(uint64_t id)
{
    mEntries.Cancel(id);
}

void Timers::CancelBoundTo(uint64_t objectId)
{
    mEntries.CancelBoundTo(objectId);
}

size_t Timers::Count() const
{
    return mEntries.Count();
}

std::optional<double> Timers::NextDue() const
{
    std::optional<double> next;
    mEntries.ForEachLive([&next](const Entry& e) { next = next ? std::min(*next, e.due) : e.due; });
    return next;
}

void Timers::BeginStep(double nowMs)
{
    mNow = nowMs;
    mEntries.BeginStep();
}

void Timers::Step(double nowMs)
{
    // Timers made during this frame (also by the touch handlers and listeners that ran before
    // this step) count from this frame and fire on a later one.
    mNow = nowMs;
    mEntries.StepAll(
        [nowMs](Entry& e)
        {
            // Frame times and due times are float sums that can miss each other by an ulp
            // (frame k + 12 at (k + 12) * 1000 / 60 against k * 1000 / 60 + 200); a timer due
            // on this frame fires on it whatever k is.
            if (nowMs + TIME_SLACK_MS < e.due)
                return;
            ++e.fired;
            if (e.iterations != 0 && e.fired >= e.iterations)
                e.dead = true;
            else
                // Never due again within this frame; after a stall it does not try to catch up.
                e.due = std::max(e.due + e.period, nowMs);
            // The callback may cancel this or any timer, or add new ones.
            if (e.fn)
                e.fn();
        });
}

struct FrameListeners::Entry : BoundEntry
{
    std::function<void()> fn;
};

FrameListeners::FrameListeners() = default;

FrameListeners::~FrameListeners() = default;

ListenerHandle FrameListeners::Add(std::function<void()> fn, const DisplayObject* bound)
{
    auto e = std::make_shared<Entry>();
    e->fn = std::move(fn);
    return mEntries.Add(std::move(e), BoundIdOf(bound));
}

void FrameListeners::Cancel(uint64_t id)
{
    mEntries.Cancel(id);
}

void FrameListeners::CancelBoundTo(uint64_t objectId)
{
    mEntries.CancelBoundTo(objectId);
}

size_t FrameListeners::Count() const
{
    return mEntries.Count();
}

void FrameListeners::BeginStep()
{
    mEntries.BeginStep();
}

void FrameListeners::Step()
{
    mEntries.StepAll(
        [](Entry& e)
        {
            if (e.fn)
                e.fn();
        });
}
} // namespace engine
