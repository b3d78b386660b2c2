#include "engine/anim/Tweens.h"

#include "engine/display/DisplayObject.h"

#include <algorithm>

namespace engine
{
namespace
{
// See Timers::Step: a hair of float round-off is not a frame.
constexpr double TIME_SLACK_MS = 1e-6;
} // namespace

// boundId is the tweened object's id: tweens are always bound.
struct Tweens::Entry : BoundEntry
{
    DisplayObject* object = nullptr; // valid while !dead: removing the object cancels the tween
    TweenTo to;
    double startMs = 0; // when the delay ends
    bool started = false;
    double x0 = 0, y0 = 0, xs0 = 1, ys0 = 1, a0 = 1;
};

Tweens::Tweens() = default;

Tweens::~Tweens() = default;

TweenHandle Tweens::To(DisplayObject* object, TweenTo params)
{
    if (!object)
        return {};
    auto e = std::make_shared<Entry>();
    e->object = object;
    e->startMs = mNow + std::max(0.0, params.delayMs);
    e->to = std::move(params);
    return mEntries.Add(std::move(e), object->Id());
}

void Tweens::Cancel(uint64_t id)
{
    mEntries.Cancel(id);
}

void Tweens::CancelAll(DisplayObject* object)
{
    if (object)
        CancelAllOf(object->Id());
}

void Tweens::CancelAllOf(uint64_t objectId)
{
    mEntries.CancelBoundTo(objectId);
}

size_t Tweens::Count() const
{
    return mEntries.Count();
}

size_t Tweens::CountOf(const DisplayObject* object) const
{
    return object ? mEntries.CountBoundTo(object->Id()) : 0;
}

void Tweens::BeginStep(double nowMs)
{
    mNow = nowMs;
    mEntries.BeginStep();
}

void Tweens::Step(double nowMs)
{
    mNow = nowMs;
    // Skipped entries: an earlier tween's onComplete may have removed this object or
    // cancelled this tween.
    mEntries.StepAll(
        [nowMs](Entry& e)
        {
            if (nowMs < e.startMs)
                return;
            DisplayObject& o = *e.object;
            const TweenTo& to = e.to;
            if (!e.started)
            {
                e.started = true;
                e.x0 = o.X();
                e.y0 = o.Y();
                e.xs0 = o.XScale();
                e.ys0 = o.YScale();
                e.a0 = o.Alpha();
            }
            // A tween whose end falls on a frame ends on that frame, even where the frame's time
            // and the tween's start and length, all sums of floats, miss each other by an ulp.
            const bool ended = to.timeMs <= 0 || nowMs - e.startMs + TIME_SLACK_MS >= to.timeMs;
            const double p = ended ? 1.0 : (nowMs - e.startMs) / to.timeMs;
            if (p >= 1)
            {
                // Exact end values: no easing round-off is left on the object.
                if (to.x)
                    o.SetX(*to.x);
                if (to.y)
                    o.SetY(*to.y);
                if (to.xScale)
                    o.SetXScale(*to.xScale);
                if (to.yScale)
                    o.SetYScale(*to.yScale);
                if (to.alpha)
                    o.SetAlpha(*to.alpha);
                e.dead = true;
                // Moved out first: the callback may start tweens or remove the object;
                // nothing of `o` is touched after it.
                std::function<void()> done = std::move(e.to.onComplete);
                if (done)
                    done();
                return;
            }
            const double k = Ease(to.easing, p);
            auto lerp = [k](double a, double b) { return a + (b - a) * k; };
            if (to.x)
                o.SetX(lerp(e.x0, *to.x));
            if (to.y)
                o.SetY(lerp(e.y0, *to.y));
            if (to.xScale)
                o.SetXScale(lerp(e.xs0, *to.xScale));
            if (to.yScale)
                o.SetYScale(lerp(e.ys0, *to.yScale));
            if (to.alpha)
                o.SetAlpha(lerp(e.a0, *to.alpha));
        });
}
} // namespace engine
