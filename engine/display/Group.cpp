#include "engine/display/Group.h"

#include "engine/display/DamageRegion.h"

#include "engine/display/RenderContext.h"

#include <algorithm>
#include <limits>

namespace engine
{
Group::Group() = default;

// The children go with mChildren, before the DisplayObject part of this group is destroyed.
Group::~Group() = default;

DisplayObject* Group::Insert(std::unique_ptr<DisplayObject> child)
{
    return Insert(mChildren.size(), std::move(child));
}

DisplayObject* Group::Insert(size_t index, std::unique_ptr<DisplayObject> child)
{
    if (!child)
        return nullptr;
    DisplayObject* raw = child.get();
    raw->mParent = this;
    if (IsRemoved())
        raw->MarkRemoved();
    index = std::min(index, mChildren.size());
    mChildren.insert(mChildren.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    // The new child damages what it covers; the group's other children are unchanged.
    ++sDrawRevision;
    raw->MarkChanged();
    return raw;
}

void Group::Adopt(DisplayObject* child)
{
    if (!child || !child->mParent || child == this)
        return;
    // Adopting an ancestor would make the tree a cycle.
    for (const DisplayObject* g = this; g; g = g->mParent)
        if (g == child)
            return;
    Insert(child->mParent->Detach(child));
}

std::unique_ptr<DisplayObject> Group::Detach(DisplayObject* child)
{
    auto it =
        std::find_if(mChildren.begin(), mChildren.end(), [&](const auto& c) { return c.get() == child; });
    if (it == mChildren.end())
        return nullptr;
    std::unique_ptr<DisplayObject> out = std::move(*it);
    mChildren.erase(it);
    out->mParent = nullptr;
    // What the child covered is to be drawn again without it. A handful of separate areas
    // are kept; past that, one around them all.
    if (!out->mCovered.Empty())
    {
        if (mVacated.size() < 4)
            mVacated.push_back(out->mCovered);
        else
            mVacated.back() = UnionOf(mVacated.back(), out->mCovered);
    }
    out->mCovered = Bounds{};
    out->mChanged = true;
    ++sDrawRevision;
    mChildChanged = true;
    MarkAncestors();
    return out;
}

namespace
{
// Groups ignore anchors: the bounds are the union of the children's rectangles in the group's
// own coordinates. With `shownOnly`, hidden and fully transparent children count for nothing.
Bounds ChildrenBounds(const std::vector<std::unique_ptr<DisplayObject>>& children, bool shownOnly)
{
    double l = std::numeric_limits<double>::infinity();
    double t = l, r = -l, b = -l;
    for (const auto& c : children)
    {
        if (shownOnly && (!c->IsVisible() || c->Alpha() <= 0))
            continue;
        const Bounds cb =
            shownOnly && c->IsGroup() ? static_cast<const Group&>(*c).ShownLocalBounds() : c->LocalBounds();
        if (shownOnly && cb.Empty())
            continue;
        const double x1 = c->X() + c->XScale() * cb.left;
        const double x2 = c->X() + c->XScale() * (cb.left + cb.width);
        const double y1 = c->Y() + c->YScale() * cb.top;
        const double y2 = c->Y() + c->YScale() * (cb.top + cb.height);
        l = std::min({l, x1, x2});
        r = std::max({r, x1, x2});
        t = std::min({t, y1, y2});
        b = std::max({b, y1, y2});
    }
    if (l > r)
        return Bounds{};
    return Bounds{l, t, r - l, b - t};
}
} // namespace

Bounds Group::LocalBounds() const
{
    return ChildrenBounds(mChildren, false);
}

Bounds Group::ShownLocalBounds() const
{
    return ChildrenBounds(mChildren, true);
}

double Group::Width() const
{
    return LocalBounds().width;
}

double Group::Height() const
{
    return LocalBounds().height;
}

void Group::SetMask(const std::string& imagePath)
{
    Assign(mMaskPath, imagePath);
}

void Group::SetMaskPosition(double x, double y)
{
    Assign(mMaskX, x);
    Assign(mMaskY, y);
}

void Group::SetMaskScale(double sx, double sy)
{
    Assign(mMaskScaleX, sx);
    Assign(mMaskScaleY, sy);
}

void Group::Draw(RenderContext& ctx) const
{
    auto drawChildren = [&]
    {
        for (const auto& c : mChildren)
            ctx.DrawChild(*c);
    };
    if (HasMask())
        ctx.WithMask(mMaskPath, mMaskX, mMaskY, mMaskScaleX, mMaskScaleY, drawChildren);
    else
        drawChildren();
}

Container::Container(double width, double height) : mClipW(width), mClipH(height) {}

Bounds Container::LocalBounds() const
{
    return Bounds{-mClipW / 2, -mClipH / 2, mClipW, mClipH};
}

void Container::Draw(RenderContext& ctx) const
{
    ctx.WithClip(LocalBounds(), [&] { Group::Draw(ctx); });
}
} // namespace engine
