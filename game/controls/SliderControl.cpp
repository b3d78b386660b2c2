/*
 * Builds a group holding a carousel and pairs each slide with a dot button placed by its number.
 * Slides and images are moved into the new objects, so the caller's group owns everything. The
 * singleton keeps only a reference to the latest carousel.
 */
#include "game/controls/SliderControl.h"

#include "engine/system/Engine.h"

#include <algorithm>

namespace game
{
QUILLO_SINGLETON_IMPL(SliderControl)

std::unique_ptr<engine::Group>
SliderControl::Create(std::vector<std::unique_ptr<engine::DisplayObject>> slides,
                      const IndicatorFactory& indicators, std::optional<SliderOptions> options)
{
    const SliderOptions opts = options.value_or(SliderOptions{});
    double pageW = 0, pageH = 0;
    for (const auto& slide : slides)
    {
        // A null slide adds nothing to the page size but still gets its number and dot below.
        if (!slide)
            continue;
        // Width and height grow separately: slides of 300x100 and 200x400 give a 300x400 page.
        pageW = std::max(pageW, slide->Width());
        pageH = std::max(pageH, slide->Height());
    }

    auto group = std::make_unique<engine::Group>();
    auto* carousel = group->New<engine::Carousel>(pageW, pageH);
    mCarousel = engine::RefTo(*carousel);
    const int n = static_cast<int>(slides.size());
    for (int i = 1; i <= n; ++i)
    {
        auto button = CreateIndicatorButton(indicators ? indicators() : IndicatorImages{}, i, n, opts);
        carousel->AddSlide(std::move(slides[static_cast<size_t>(i - 1)]), std::move(button));
    }
    return group;
}

std::unique_ptr<IndicatorButton> SliderControl::CreateIndicatorButton(IndicatorImages images, int i, int n,
                                                                      const SliderOptions& options)
{
    auto button = std::make_unique<IndicatorButton>();
    button->id = i;
    const double w = images.OnButton ? images.OnButton->Width() : 0;
    // With n = 3 and w = 20 the dots land at x = -20, 0 and 20; without an OnButton w is 0 and all
    // share x = 0.
    button->SetPosition(-(n * w / 2) + (i - 1) * w + w / 2, options.IndicatorY);
    // The carousel tells the two apart by child order, so a missing image keeps its place.
    for (auto* image : {&images.OnButton, &images.OffButton})
    {
        std::unique_ptr<engine::DisplayObject> child =
            *image ? std::move(*image) : std::make_unique<engine::Group>();
        child->SetVisible(false);
        button->Insert(std::move(child));
    }
    return button;
}
} // namespace game
