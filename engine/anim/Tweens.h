#pragma once

#include "engine/anim/Easing.h"
#include "engine/core/Handle.h"

#include <cstdint>
#include <functional>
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
    TweenHandle To(DisplayObject* object, TweenTo params);
    // Cancels every tween running on the object (their onComplete does not run).
    void CancelAll(DisplayObject* object);
    void CancelAllOf(uint64_t objectId);
    size_t Count() const;

    // Advances every tween to the clock reading `nowMs`. Tweens added during Step start
    // running on the next one.
    void Step(double nowMs);

private:
    struct Entry;
    std::vector<Entry> mEntries;
    uint64_t mNextId = 1;
    double mNow = 0;
};
} // namespace engine
