#pragma once

#include "engine/display/Group.h"

#include <memory>
#include <vector>

namespace engine
{
// A swipe carousel: one slide shown at a time; a horizontal swipe or drag moves to the next
// or previous slide with a short slide animation. Each slide has an indicator group whose
// first child is shown while that slide is current and whose second child is shown
// otherwise; the indicators are placed by the caller (their own x/y) in the carousel's
// coordinates. Slides are centred on the carousel's origin and clipped to the page. A drag
// moves the slides with the finger; on release, a drag of more than 15% of the page or a
// quick flick moves one slide (never past the first or last), otherwise the slides settle back.
// An indicator is a focusable button too: a tap on it shows its slide.
class Carousel : public Group
{
  public:
    Carousel(double pageWidth, double pageHeight);

    void AddSlide(std::unique_ptr<DisplayObject> slide, std::unique_ptr<Group> indicator);
    size_t SlideCount() const { return mSlides.size(); }
    int Current() const { return mCurrent; } // 1-based; 0 when there are no slides
    void GoTo(int slide, bool animate = true);
    void Next() { GoTo(mCurrent + 1); }
    void Previous() { GoTo(mCurrent - 1); }

  private:
    bool OnTouch(const TouchEvent& e);
    void UpdateIndicators();
    double mPageW;
    Container* mClip = nullptr;
    Group* mStrip = nullptr;
    Group* mIndicatorLayer = nullptr;
    std::vector<DisplayObject*> mSlides;
    std::vector<Group*> mIndicators;
    int mCurrent = 0;
    bool mDragging = false;
    double mDragStartX = 0;  // carousel units
    double mStripStartX = 0; // carousel units
    double mDragStartMs = 0;
};
} // namespace engine
