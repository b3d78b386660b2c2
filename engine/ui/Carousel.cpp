#include "engine/ui/Carousel.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/display/Shapes.h"
#include "engine/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
constexpr double SLIDE_MS = 280;
// A drag further than this share of the page moves one slide on release.
constexpr double DRAG_SHARE = 0.15;
// A quick flick moves one slide with a shorter drag: at least this share of the page within
// FLICK_MS.
constexpr double FLICK_SHARE = 0.04;
constexpr double FLICK_MS = 250;
} // namespace

Carousel::Carousel(double pageWidth, double pageHeight) : mPageW(pageWidth)
{
    mClip = New<Container>(pageWidth, pageHeight);
    // Takes drags that begin between or around the slides' own pixels.
    Rect* area = mClip->New<Rect>(pageWidth, pageHeight);
    area->SetVisible(false);
    area->SetHitTestable(true);
    mStrip = mClip->New<Group>();
    mIndicatorLayer = New<Group>();
    SetTouchHandler([this](const TouchEvent& e) { return OnTouch(e); });
}

void Carousel::AddSlide(std::unique_ptr<DisplayObject> slide, std::unique_ptr<Group> indicator)
{
    if (!slide)
        return;
    slide->SetX(static_cast<double>(mSlides.size()) * mPageW);
    mSlides.push_back(mStrip->Insert(std::move(slide)));
    const int number = static_cast<int>(mSlides.size());
    if (indicator)
    {
        // An indicator is also a button for its slide, for a tap and for the focus ring.
        indicator->SetFocusable(true);
        indicator->SetTouchHandler(
            [this, number](const TouchEvent& e)
            {
                if (e.phase == Phase::Ended)
                    GoTo(number);
                return true;
            });
    }
    mIndicators.push_back(indicator ? mIndicatorLayer->Add(std::move(indicator)) : nullptr);
    if (mCurrent == 0)
        mCurrent = 1;
    UpdateIndicators();
}

void Carousel::GoTo(int slide, bool animate)
{
    if (mSlides.empty())
        return;
    mCurrent = std::clamp(slide, 1, static_cast<int>(mSlides.size()));
    const double x = -(mCurrent - 1) * mPageW;
    if (HasCurrent())
        engine::Current().GetTweens().CancelAll(mStrip);
    if (animate && HasCurrent())
    {
        TweenTo to;
        to.x = x;
        to.timeMs = SLIDE_MS;
        to.easing = Easing::InOutSine;
        engine::Current().GetTweens().To(mStrip, std::move(to));
    }
    else
        mStrip->SetX(x);
    UpdateIndicators();
}

void Carousel::UpdateIndicators()
{
    for (size_t i = 0; i < mIndicators.size(); ++i)
    {
        Group* g = mIndicators[i];
        if (!g)
            continue;
        const bool current = static_cast<int>(i) + 1 == mCurrent;
        if (g->NumChildren() > 0)
            g->Child(0)->SetVisible(current);
        if (g->NumChildren() > 1)
            g->Child(1)->SetVisible(!current);
    }
}

bool Carousel::OnTouch(const TouchEvent& e)
{
    if (mSlides.empty())
        return false;
    // Work in the carousel's own units: it may be scaled (the Info popup scales it by 1.25).
    const double x = ContentToLocal(e.x, e.y).x;
    switch (e.phase)
    {
    case Phase::Began:
        mDragging = true;
        mDragStartX = x;
        mStripStartX = mStrip->X();
        mDragStartMs = HasCurrent() ? engine::Current().GetClock().NowMs() : 0;
        if (HasCurrent())
        {
            engine::Current().GetTweens().CancelAll(mStrip);
            engine::Current().GetStage().SetFocus(e.id, this);
        }
        return true;
    case Phase::Moved:
        if (!mDragging)
            return false;
        mStrip->SetX(mStripStartX + (x - mDragStartX));
        return true;
    case Phase::Ended:
    case Phase::Cancelled:
    {
        if (!mDragging)
            return false;
        mDragging = false;
        if (HasCurrent())
            engine::Current().GetStage().SetFocus(e.id, nullptr);
        const double dx = e.phase == Phase::Ended ? x - mDragStartX : 0;
        const double ms = HasCurrent() ? engine::Current().GetClock().NowMs() - mDragStartMs : 0;
        const bool far = std::abs(dx) > DRAG_SHARE * mPageW;
        const bool flick = std::abs(dx) > FLICK_SHARE * mPageW && ms <= FLICK_MS;
        int target = mCurrent;
        if (far || flick)
            target += dx < 0 ? 1 : -1;
        GoTo(target);
        return true;
    }
    }
    return false;
}
} // namespace engine
