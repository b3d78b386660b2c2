#include "engine/display/Stage.h"

#include <functional>

namespace engine
{
namespace
{
bool IsContainer(const DisplayObject& o)
{
    return dynamic_cast<const Container*>(&o) != nullptr;
}

// Appends the candidates under (lx, ly), given in `group`'s coordinates, top-most first.
// Returns whether any descendant was hit (which makes the group itself a candidate).
bool Collect(const Group& group, double lx, double ly, bool shown, std::vector<DisplayObject*>& out)
{
    bool any = false;
    const auto& children = group.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        DisplayObject& c = **it;
        if (c.IsRemoved() || c.XScale() == 0 || c.YScale() == 0)
            continue;
        const double cx = (lx - c.X()) / c.XScale();
        const double cy = (ly - c.Y()) / c.YScale();
        const bool childShown = (shown && c.IsVisible() && c.Alpha() > 0) || c.IsHitTestable();
        if (c.IsGroup())
        {
            if (IsContainer(c) && !c.LocalBounds().Contains(cx, cy))
                continue;
            if (Collect(static_cast<const Group&>(c), cx, cy, childShown, out))
            {
                out.push_back(&c);
                any = true;
            }
        }
        else if (childShown && c.HitLocal(cx, cy))
        {
            out.push_back(&c);
            any = true;
        }
    }
    return any;
}

} // namespace

Stage::Stage()
{
    mTop = std::make_unique<Group>();
    mRoot = mTop->New<Group>();
    mOverlay = mTop->New<Group>();
}

Stage::~Stage()
{
    mGraveyard.clear();
    mTop.reset();
}

void Stage::SetFocus(int touchId, DisplayObject* object)
{
    if (object)
        mFocus[touchId] = RefTo(*object);
    else
        mFocus.erase(touchId);
}

std::vector<DisplayObject*> Stage::HitList(double x, double y)
{
    std::vector<DisplayObject*> out;
    Collect(*mTop, x, y, true, out);
    return out;
}

void Stage::Dispatch(TouchEvent event)
{
    if (event.phase == Phase::Began)
    {
        event.xStart = event.x;
        event.yStart = event.y;
        mStarts[event.id] = event;
    }
    else if (auto s = mStarts.find(event.id); s != mStarts.end())
    {
        event.xStart = s->second.xStart;
        event.yStart = s->second.yStart;
    }
    else
    {
        event.xStart = event.x;
        event.yStart = event.y;
    }
    const bool last = event.phase == Phase::Ended || event.phase == Phase::Cancelled;
    const int touchId = event.id;

    // A handler may free any object, including itself and the candidates after it, so each
    // candidate is looked up again through its reference before it is offered the phase.
    // Handlers are copied for the same reason: the object may be freed while its handler runs.
    auto offer = [&](const ObjectRef<DisplayObject>& ref)
    {
        DisplayObject* o = ref.Get();
        if (!o || !o->GetTouchHandler())
            return false;
        TouchHandler handler = o->GetTouchHandler();
        TouchEvent e = event;
        e.target = o;
        return handler(e);
    };

    if (auto f = mFocus.find(touchId); f != mFocus.end())
    {
        const ObjectRef<DisplayObject> focused = f->second;
        if (last)
            mFocus.erase(f);
        if (focused)
        {
            offer(focused);
            if (last)
                mStarts.erase(touchId);
            return;
        }
        // The focused object is gone: the touch falls back to ordinary dispatch.
        mFocus.erase(touchId);
    }

    std::vector<ObjectRef<DisplayObject>> candidates;
    for (DisplayObject* o : HitList(event.x, event.y))
        candidates.push_back(RefTo(*o));
    for (const auto& candidate : candidates)
        if (offer(candidate))
            break;
    if (last)
    {
        mStarts.erase(touchId);
        // A handler of the last phase may have taken the focus again; it means nothing now.
        mFocus.erase(touchId);
    }
}

void Stage::Bury(std::unique_ptr<DisplayObject> object)
{
    if (object)
        mGraveyard.push_back(std::move(object));
}

namespace
{
bool TakesEveryTouch(const DisplayObject& object, const Bounds& content)
{
    if (!object.IsHitTestable() || !object.GetTouchHandler())
        return false;
    const Bounds b = object.ContentBounds();
    constexpr double SLACK = 0.5;
    return b.left <= content.left + SLACK && b.top <= content.top + SLACK &&
           b.left + b.width >= content.left + content.width - SLACK &&
           b.top + b.height >= content.top + content.height - SLACK;
}

void CollectReachable(DisplayObject* object, const Bounds& content,
                      const std::function<bool(const DisplayObject&)>& keep, std::vector<DisplayObject*>& out)
{
    if (object->IsRemoved())
        return;
    if (TakesEveryTouch(*object, content))
        out.clear();
    if (!object->IsVisible() || object->Alpha() <= 0)
        return;
    if (keep(*object))
        out.push_back(object);
    if (object->IsGroup())
        for (const auto& child : static_cast<Group*>(object)->Children())
            CollectReachable(child.get(), content, keep, out);
}
} // namespace

std::vector<DisplayObject*> Stage::Reachable(const Bounds& content,
                                             const std::function<bool(const DisplayObject&)>& keep)
{
    std::vector<DisplayObject*> found;
    CollectReachable(mRoot, content, keep, found);
    CollectReachable(mOverlay, content, keep, found);
    return found;
}

void Stage::CollectGarbage()
{
    // Destroying an object can bury others (a destructor that removes what it made), so this
    // runs until the graveyard stays empty.
    while (!mGraveyard.empty())
    {
        std::vector<std::unique_ptr<DisplayObject>> dead;
        dead.swap(mGraveyard);
        dead.clear();
    }
}
} // namespace engine
