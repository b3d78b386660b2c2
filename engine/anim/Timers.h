#pragma once

#include "engine/core/BoundEntries.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine
{
class DisplayObject;

// One-shot and repeating timers on the engine clock, checked once per frame: a timer fires
// on the first frame at which its period has elapsed, at most once per frame (so a repeating
// 1 ms timer fires once a frame). A timer bound to a display object is cancelled when that
// object is removed. Timers made during a step first fire on the next step.
class Timers
{
  public:
    Timers();
    ~Timers();
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    TimerHandle After(double delayMs, std::function<void()> fn, const DisplayObject* bound = nullptr);
    // iterations 0 = forever.
    TimerHandle Every(double periodMs, std::function<void()> fn, int iterations = 0,
                      const DisplayObject* bound = nullptr);
    void Cancel(uint64_t id);
    void CancelBoundTo(uint64_t objectId);
    size_t Count() const;
    // The earliest clock reading at which a live timer is due (it fires on the first frame at
    // or after it); nullopt when there is none.
    std::optional<double> NextDue() const;

    // Opens a frame at the clock reading `nowMs`: timers made from here on (by any callback
    // of this frame) first fire on the next frame. Step opens one itself if needed.
    void BeginStep(double nowMs);
    void Step(double nowMs);
    // The clock reading new timers count from (the engine keeps it equal to its clock).
    void SetNow(double nowMs) { mNow = nowMs; }

  private:
    struct Entry;
    TimerHandle Add(double periodMs, std::function<void()> fn, int iterations, const DisplayObject* bound);

    BoundEntries<Entry> mEntries;
    double mNow = 0;
};

// Callbacks run once per frame, before timers. Attaching or detaching during a frame is
// safe; a listener attached during a frame first runs on the next.
class FrameListeners
{
  public:
    FrameListeners();
    ~FrameListeners();
    FrameListeners(const FrameListeners&) = delete;
    FrameListeners& operator=(const FrameListeners&) = delete;

    ListenerHandle Add(std::function<void()> fn, const DisplayObject* bound = nullptr);
    void Cancel(uint64_t id);
    void CancelBoundTo(uint64_t objectId);
    size_t Count() const;
    // Opens a frame: listeners added from here on first run on the next frame.
    void BeginStep();
    void Step();

  private:
    struct Entry;

    BoundEntries<Entry> mEntries;
};
} // namespace engine
