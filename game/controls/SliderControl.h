#pragma once

#include "game/core/Singleton.h"

#include "engine/display/Group.h"
#include "engine/display/ObjectRef.h"
#include "engine/ui/Carousel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace game
{
struct SliderOptions
{
    double IndicatorY = 20; // y of the indicator row, carousel units
};

// The two images of one indicator dot: OnButton is shown while its slide is the one shown,
// OffButton otherwise.
struct IndicatorImages
{
    std::unique_ptr<engine::DisplayObject> OnButton;
    std::unique_ptr<engine::DisplayObject> OffButton;
};

// One indicator dot: a group holding OnButton then OffButton (both hidden when made; the
// carousel shows one of them).
class IndicatorButton : public engine::Group
{
  public:
    int id = 0; // the position of its slide, counted from 1
};

// A swipe carousel of slides with a row of indicator dots, built on engine::Carousel.
class SliderControl
{
    QUILLO_SINGLETON(SliderControl)
  public:
    // Makes fresh indicator images for one slide.
    using IndicatorFactory = std::function<IndicatorImages()>;

    // A new group holding a new carousel with the slides in list order, each with an indicator
    // button from `indicators`. The page is as large as the largest slide. Options default to
    // IndicatorY = 20.
    std::unique_ptr<engine::Group> Create(std::vector<std::unique_ptr<engine::DisplayObject>> slides,
                                          const IndicatorFactory& indicators,
                                          std::optional<SliderOptions> options = std::nullopt);

    // The indicator button of slide i of n, at y = IndicatorY and x such that the n dots form a
    // row centred on x = 0, one OnButton width apart.
    std::unique_ptr<IndicatorButton> CreateIndicatorButton(IndicatorImages images, int i, int n,
                                                           const SliderOptions& options);

    // The carousel of the last Create while it is on screen, else nullptr.
    engine::Carousel* CurrentCarousel() const { return mCarousel.Get(); }

  private:
    engine::ObjectRef<engine::Carousel> mCarousel;
};
} // namespace game
