#include "engine/display/DisplayObject.h"

#include "engine/core/Runtime.h"
#include "engine/display/DamageRegion.h"
#include "engine/display/Group.h"
#include "engine/display/ObjectRef.h"
#include "engine/display/RenderContext.h"
#include "engine/display/Stage.h"

#include <algorithm>

namespace engine
{
namespace
{
// Ids are never reused within the process, so a timer or tween bound to an id can never be
// mistaken for one bound to a later object (also across the several engines a test run makes).
uint64_t NextObjectId()
{
    static uint64_t next = 1;
    return next++;
}

// Drawn edges are smoothed over about a device pixel past an object's rectangle, and a
// rectangle's corners are rounded to whole pixels: damage reaches this far (content units)
// beyond the rectangle.
constexpr double DAMAGE_MARGIN = 2;

Bounds Grown(const Bounds& b, double by)
{
    return Bounds{b.left - by, b.top - by, b.width + 2 * by, b.height + 2 * by};
}
} // namespace

DisplayObject::DisplayObject() : mId(NextObjectId())
{
    if (HasCurrent())
        Current().OnObjectCreated();
}

DisplayObject::~DisplayObject()
{
    if (mTable)
        mTable->Release(*this);
    if (!HasCurrent())
        return;
    // Destroying an object that was never removed (a whole scene freed at once, the stage at
    // shutdown) still has to cancel what is bound to it.
    if (!mRemoved)
        Current().OnObjectRemoved(mId);
    Current().OnObjectDestroyed();
}

Bounds DisplayObject::LocalBounds() const
{
    const double w = Width();
    const double h = Height();
    return Bounds{-mAnchorX * w, -mAnchorY * h, w, h};
}

Point DisplayObject::LocalToContent(double x, double y) const
{
    Point p{mX + mXScale * x, mY + mYScale * y};
    if (mParent)
        return mParent->LocalToContent(p.x, p.y);
    return p;
}

Point DisplayObject::ContentToLocal(double x, double y) const
{
    Point p{x, y};
    if (mParent)
        p = mParent->ContentToLocal(x, y);
    // A zero scale has no inverse; such an object covers no area, so any finite answer does.
    const double lx = mXScale != 0 ? (p.x - mX) / mXScale : 0;
    const double ly = mYScale != 0 ? (p.y - mY) / mYScale : 0;
    return Point{lx, ly};
}

Bounds DisplayObject::ContentBounds() const
{
    const Bounds b = LocalBounds();
    const Point a = LocalToContent(b.left, b.top);
    const Point c = LocalToContent(b.left + b.width, b.top + b.height);
    const double left = std::min(a.x, c.x);
    const double top = std::min(a.y, c.y);
    return Bounds{left, top, std::max(a.x, c.x) - left, std::max(a.y, c.y) - top};
}

bool DisplayObject::IsShownOnScreen() const
{
    for (const DisplayObject* o = this; o; o = o->mParent)
        if (!o->mVisible || o->mAlpha <= 0)
            return false;
    return true;
}

bool DisplayObject::HitLocal(double lx, double ly) const
{
    return LocalBounds().Contains(lx, ly);
}

void DisplayObject::Draw(RenderContext&) const {}

void DisplayObject::MarkChanged()
{
    mChanged = true;
    MarkAncestors();
}

void DisplayObject::MarkAncestors()
{
    // An ancestor that knows already has ancestors that know.
    for (DisplayObject* p = mParent; p && !p->mChildChanged; p = p->mParent)
        p->mChildChanged = true;
}

void DisplayObject::CollectDamage(DisplayObject& top, DamageRegion& out)
{
    const double far = 1e9;
    top.Collect(Transform{}, Bounds{-far, -far, 2 * far, 2 * far}, false, false, out);
}

Bounds DisplayObject::Collect(const Transform& parent, const Bounds& clip, bool forced, bool hidden,
                              DamageRegion& out)
{
    const bool changed = forced || mChanged;
    if (!changed && !mChildChanged)
        return mCovered;
    // As RenderContext::DrawChild decides what it draws.
    const bool shown = !hidden && mVisible && mAlpha > 0 && mXScale != 0 && mYScale != 0;
    const Transform xf = parent.Then(mX, mY, mXScale, mYScale);
    Bounds now;
    if (IsGroup())
    {
        auto& group = static_cast<Group&>(*this);
        const Bounds inner =
            shown && group.ClipsChildren() ? IntersectionOf(clip, xf.Apply(LocalBounds())) : clip;
        for (const auto& child : group.mChildren)
            now = UnionOf(now, child->Collect(xf, inner, changed, !shown, out));
        for (const Bounds& gone : group.mVacated)
            out.Add(gone);
        group.mVacated.clear();
    }
    else
    {
        if (shown)
            now = IntersectionOf(Grown(xf.Apply(DrawnBounds()), DAMAGE_MARGIN), clip);
        if (changed)
        {
            out.Add(mCovered);
            out.Add(now);
        }
    }
    mCovered = now;
    mChanged = false;
    mChildChanged = false;
    return now;
}

void DisplayObject::MarkRemoved()
{
    if (mRemoved)
        return;
    mRemoved = true;
    if (mTable)
        mTable->Release(*this);
    if (HasCurrent())
        Current().OnObjectRemoved(mId);
    if (IsGroup())
        for (const auto& child : static_cast<Group*>(this)->Children())
            child->MarkRemoved();
}

void DisplayObject::RemoveSelf()
{
    if (mRemoved)
        return;
    Group* parent = mParent;
    if (!parent)
    {
        // Not in any tree (the caller owns it): nothing to take off the screen.
        MarkRemoved();
        return;
    }
    std::unique_ptr<DisplayObject> self = parent->Detach(this);
    MarkRemoved();
    if (HasCurrent())
        Current().GetStage().Bury(std::move(self));
    // Without an engine there is no end of frame to wait for; `self` frees the object here,
    // so nothing may touch this object after RemoveSelf returns in that case.
}
} // namespace engine
