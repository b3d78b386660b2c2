#include "engine/ui/FocusRing.h"

#include "engine/core/Runtime.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace engine
{
FocusRing::FocusRing(Stage& stage) : mStage(stage) {}

std::vector<DisplayObject*> FocusRing::Candidates() const
{
    if (!HasCurrent())
        return {};
    const auto& area = Current().Content();
    const Bounds content{0, 0, static_cast<double>(area.width), static_cast<double>(area.height)};
    std::vector<DisplayObject*> found = mStage.Reachable(
        content,
        [&content](const DisplayObject& object)
        {
            if (!object.IsFocusable() || !object.GetTouchHandler())
                return false;
            // A button slid out of the content area (a menu that moved aside) is not offered.
            const Bounds b = object.ContentBounds();
            return !b.Empty() && content.Contains(b.left + b.width / 2, b.top + b.height / 2);
        });
    // Reading order. Rows are compared on a coarse grid so that buttons of one row whose
    // centres differ by a few units still count as side by side.
    constexpr double ROW = 24;
    auto key = [](const DisplayObject* o)
    {
        const Bounds b = o->ContentBounds();
        return std::pair{std::floor((b.top + b.height / 2) / ROW), b.left + b.width / 2};
    };
    std::stable_sort(found.begin(), found.end(),
                     [&](const DisplayObject* a, const DisplayObject* b) { return key(a) < key(b); });
    return found;
}

DisplayObject* FocusRing::Move(int step)
{
    const auto candidates = Candidates();
    if (candidates.empty())
    {
        Clear();
        return nullptr;
    }
    const auto n = static_cast<int>(candidates.size());
    int index = -1;
    for (int i = 0; i < n; ++i)
        if (candidates[static_cast<size_t>(i)] == mFocused.Get())
            index = i;
    if (index < 0)
        index = step > 0 ? 0 : n - 1;
    else
        index = ((index + step) % n + n) % n;
    DisplayObject* target = candidates[static_cast<size_t>(index)];
    Focus(target);
    return target;
}

void FocusRing::Focus(DisplayObject* target)
{
    mFocused = RefTo(*target);
    mFocusedName = target->Name();
    if (mShown)
        PlaceRing(target);
}

void FocusRing::SetShown(bool shown)
{
    if (shown == mShown)
        return;
    mShown = shown;
    if (!shown)
        RemoveRing();
    else if (DisplayObject* target = Focused())
        PlaceRing(target);
}

void FocusRing::FocusOn(DisplayObject* target)
{
    if (target)
        Focus(target);
}

DisplayObject* FocusRing::Next()
{
    return Move(1);
}

DisplayObject* FocusRing::Previous()
{
    return Move(-1);
}

DisplayObject* FocusRing::Focused()
{
    if (mFocused.Id() == 0)
        return nullptr;
    const auto candidates = Candidates();
    for (DisplayObject* candidate : candidates)
        if (candidate == mFocused.Get())
            return candidate;
    // A two-state button shows one of a pair of buttons under one name: when the pressed one
    // gives way to the other, the focus goes along.
    if (!mFocusedName.empty())
        for (DisplayObject* candidate : candidates)
            if (candidate->Name() == mFocusedName)
            {
                mFocused = RefTo(*candidate);
                return candidate;
            }
    return nullptr;
}

void FocusRing::Clear()
{
    mFocused.Reset();
    mFocusedName.clear();
    RemoveRing();
}

bool FocusRing::Press()
{
    DisplayObject* target = Focused();
    if (!target || !HasCurrent())
        return false;
    Tap(*target);
    return true;
}

void FocusRing::Tap(const DisplayObject& target)
{
    if (!HasCurrent())
        return;
    const Bounds b = target.ContentBounds();
    const double x = b.left + b.width / 2, y = b.top + b.height / 2;
    Current().QueueTouch(Phase::Began, x, y, KEYBOARD_TOUCH_ID);
    Current().QueueTouch(Phase::Ended, x, y, KEYBOARD_TOUCH_ID);
}

void FocusRing::Step()
{
    if (mFocused.Id() == 0 && mRing.Id() == 0)
        return;
    DisplayObject* target = Focused();
    if (!target)
    {
        Clear();
        return;
    }
    if (mShown)
        PlaceRing(target);
}

void FocusRing::PlaceRing(const DisplayObject* target)
{
    const Bounds b = target->ContentBounds();
    const double w = b.width + 2 * MARGIN, h = b.height + 2 * MARGIN;
    RoundedRect* ring = mRing.Get();
    Group& overlay = mStage.Overlay();
    if (!ring || std::abs(ring->Width() - w) > 0.01 || std::abs(ring->Height() - h) > 0.01)
    {
        RemoveRing();
        ring = overlay.New<RoundedRect>(w, h, 16);
        ring->SetFillColor(0, 0, 0, 0);
        ring->SetStrokeColor(255, 214, 10, 255);
        ring->SetStrokeWidth(5);
        mRing = RefTo(*ring);
    }
    else if (overlay.NumChildren() > 0 && overlay.Child(overlay.NumChildren() - 1) != ring)
        overlay.Adopt(ring); // an alert shown since stays below the ring
    // Only a real move touches the ring, so a frame loop that draws on change stays idle.
    const double x = b.left + b.width / 2, y = b.top + b.height / 2;
    if (ring->X() != x || ring->Y() != y)
        ring->SetPosition(x, y);
}

void FocusRing::RemoveRing()
{
    if (RoundedRect* ring = mRing.Get())
        ring->RemoveSelf();
    mRing.Reset();
}
} // namespace engine
