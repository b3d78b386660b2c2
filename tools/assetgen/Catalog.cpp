/*
 * Joins the separate image lists into one, board images first, then HUD and popups, and pairs each
 * atlas's frames with its sheet size. Both lists are built afresh on every call.
 */
#include "Assets.h"
#include "Atlas.h"

namespace assetgen
{
std::vector<ImageAsset> AllImages()
{
    std::vector<ImageAsset> all = BoardImages();
    for (auto* group : {HudImages, PopupImages})
        for (auto& image : group())
            all.push_back(std::move(image));
    return all;
}

std::vector<AtlasDefinition> AllAtlases()
{
    return {
        {"Sheet1",
         1805,
         987,
         Sheet1Frames(),
         {"Slide1", "Slide2", "Slide3", "Slide4", "Slide5", "SliderActive", "SliderInactive",
          "HowToPlayText"}},
        {"Sheet2", 1024, 1024, Sheet2Frames(), {}},
    };
}
} // namespace assetgen
