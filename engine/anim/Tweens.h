#pragma once

#include "engine/anim/Easing.h"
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

// Target values of a tween; properties left empty are not animated. Start values are read
// from the object when the tween starts (after its delay).
struct TweenTo
{
    std::optional<double> x, y, xScale, yScale, alpha;
    double timeMs = 500;
    double delayMs = 0;
    Easing easing = Easing::Linear;
    std::function<void()> onComplete;
};

// Tweens run once per frame, after timers. A tween is bound to its object: removing the
// object cancels it (its onComplete does not run).
class Tweens
{
  public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    TweenHandle To(DisplayObject* object, TweenTo params);
    void Cancel(uint64_t id);
    // Cancels every tween running on the object (their onComplete does not run).
    void CancelAll(DisplayObject* object);
    void CancelAllOf(uint64_t objectId);
    size_t Count() const;
    // The number of live tweens on one object.
    size_t CountOf(const DisplayObject* object) const;

    // Opens a frame at `nowMs`: tweens made from here on (by any callback of this frame)
    // start running on the next frame. Step opens one itself if needed.
    void BeginStep(double nowMs);
    // Advances every tween to the clock reading `nowMs`.
    void Step(double nowMs);
    // The clock reading new tweens count their delay from (the engine keeps it equal to its clock).
    void SetNow(double nowMs) { mNow = nowMs; }

  private:
    struct Entry;

    BoundEntries<Entry> mEntries;
    double mNow = 0;
};
} // namespace engine
