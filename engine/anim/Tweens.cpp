#include "engine/anim/Tweens.h"

#include "engine/display/DisplayObject.h"

#include <algorithm>

namespace engine
{
struct Tweens::Entry
{
    uint64_t id = 0;
    DisplayObject* object = nullptr; // valid while !dead: removing the object cancels the tween
    uint64_t objectId = 0;
    TweenTo to;
    double startMs = 0; // when the delay ends
    uint64_t firstFrame = 0;
    bool started = false;
    bool dead = false;
    double x0 = 0, y0 = 0, xs0 = 1, ys0 = 1, a0 = 1;
};

Tweens::Tweens() : mSelf(std::make_shared<Tweens*>(this)) {}

Tweens::~Tweens() = default;

TweenHandle Tweens::To(DisplayObject* object, TweenTo params)
{
    if (!object)
        return {};
    auto e = std::make_shared<Entry>();
    e->id = mNextId++;
    e->object = object;
    e->objectId = object->Id();
    e->startMs = mNow + std::max(0.0, params.delayMs);
    e->firstFrame = mFrame + 1;
    e->to = std::move(params);
    mEntries.push_back(e);
    std::weak_ptr<Tweens*> weak = mSelf;
    return TweenHandle(e->id,
                       [weak](uint64_t id)
                       {
                           if (auto self = weak.lock())
                               (*self)->Cancel(id);
                       });
}

void Tweens::Cancel(uint64_t id)
{
    for (auto& e : mEntries)
        if (e->id == id)
            e->dead = true;
    if (!mStepping)
        Sweep();
}

void Tweens::CancelAll(DisplayObject* object)
{
    if (object)
        CancelAllOf(object->Id());
}

void Tweens::CancelAllOf(uint64_t objectId)
{
    for (auto& e : mEntries)
        if (e->objectId == objectId)
            e->dead = true;
    if (!mStepping)
        Sweep();
}

size_t Tweens::Count() const
{
    return static_cast<size_t>(
        std::count_if(mEntries.begin(), mEntries.end(), [](const auto& e) { return !e->dead; }));
}

size_t Tweens::CountOf(const DisplayObject* object) const
{
    if (!object)
        return 0;
    const uint64_t id = object->Id();
    return static_cast<size_t>(std::count_if(mEntries.begin(), mEntries.end(),
                                             [id](const auto& e) { return !e->dead && e->objectId == id; }));
}

void Tweens::Sweep()
{
    std::erase_if(mEntries, [](const auto& e) { return e->dead; });
}

void Tweens::BeginStep(double nowMs)
{
    mNow = nowMs;
    ++mFrame;
    mFrameOpen = true;
}

void Tweens::Step(double nowMs)
{
    if (!mFrameOpen)
        BeginStep(nowMs);
    mNow = nowMs;
    mStepping = true;
    const size_t count = mEntries.size();
    for (size_t i = 0; i < count; ++i)
    {
        std::shared_ptr<Entry> e = mEntries[i];
        // An earlier tween's onComplete may have removed this object or cancelled this tween.
        if (e->dead || e->firstFrame > mFrame || nowMs < e->startMs)
            continue;
        DisplayObject& o = *e->object;
        const TweenTo& to = e->to;
        if (!e->started)
        {
            e->started = true;
            e->x0 = o.X();
            e->y0 = o.Y();
            e->xs0 = o.XScale();
            e->ys0 = o.YScale();
            e->a0 = o.Alpha();
        }
        const double p = to.timeMs > 0 ? std::min(1.0, (nowMs - e->startMs) / to.timeMs) : 1.0;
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
            e->dead = true;
            // Moved out first: the callback may start tweens (moving the vector) or remove
            // the object; nothing of `o` is touched after it.
            std::function<void()> done = std::move(e->to.onComplete);
            if (done)
                done();
            continue;
        }
        const double k = Ease(to.easing, p);
        auto lerp = [k](double a, double b) { return a + (b - a) * k; };
        if (to.x)
            o.SetX(lerp(e->x0, *to.x));
        if (to.y)
            o.SetY(lerp(e->y0, *to.y));
        if (to.xScale)
            o.SetXScale(lerp(e->xs0, *to.xScale));
        if (to.yScale)
            o.SetYScale(lerp(e->ys0, *to.yScale));
        if (to.alpha)
            o.SetAlpha(lerp(e->a0, *to.alpha));
    }
    mStepping = false;
    mFrameOpen = false;
    Sweep();
}
} // namespace engine
