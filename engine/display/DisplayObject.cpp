#include "engine/display/DisplayObject.h"

#include "engine/core/Engine.h"
#include "engine/display/Group.h"
#include "engine/display/ObjectRef.h"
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
