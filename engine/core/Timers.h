#pragma once

#include "engine/core/Handle.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine
{
class DisplayObject;

// One-shot and repeating timers on the engine clock, checked once per frame: a timer fires
// on the first frame at which its period has elapsed, at most once per frame (so a repeating
// 1 ms timer fires once a frame). A timer bound to a display object is cancelled when that
// object is removed.
class Timers
{
public:
    Timers();
    ~Timers();
    TimerHandle After(double delayMs, std::function<void()> fn, const DisplayObject* bound = nullptr);
    // iterations 0 = forever.
    TimerHandle Every(double periodMs, std::function<void()> fn, int iterations = 0,
                      const DisplayObject* bound = nullptr);
    void CancelBoundTo(uint64_t objectId);
    size_t Count() const;

    void Step(double nowMs);
    void SetNow(double nowMs) { mNow = nowMs; }

private:
    struct Entry;
    std::vector<Entry> mEntries;
    uint64_t mNextId = 1;
    double mNow = 0;
};

// Callbacks run once per frame, before timers. Attaching or detaching during a frame is
// safe; a listener attached during a frame first runs on the next.
class FrameListeners
{
public:
    FrameListeners();
    ~FrameListeners();
    ListenerHandle Add(std::function<void()> fn, const DisplayObject* bound = nullptr);
    void CancelBoundTo(uint64_t objectId);
    size_t Count() const;
    void Step();

private:
    struct Entry;
    std::vector<Entry> mEntries;
    uint64_t mNextId = 1;
};
} // namespace engine
