#pragma once

#include "game/core/Singleton.h"

#include "engine/display/ImageSheet.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game
{
// The two image atlases and their frame-sequence lists, loaded once at start-up from the
// asset tree (Spritesheets/SheetNInfo.json, SheetN.png, SheetNSequence.json) and read-only
// afterwards. Before LoadAtlases, and for an atlas that failed to load, the definition is
// empty (GetFrameIndex finds nothing) and the sheet is an empty sheet on the image path, so
// readers never meet a null pointer.
class Sheets
{
    QUILLO_SINGLETON(Sheets)
  public:
    Sheets();

    // Loads, in this order: Sheet1Info, Sheet1, Sheet1Sequence, Sheet2Info, Sheet2,
    // Sheet2Sequence. Each sequence list looks its frame names up in its own definition.
    // Reports the first part that failed; the others still load.
    engine::Status LoadAtlases();

    // A sequence list file: [{"name":..,"frames":[frame names],"time":ms,"loopCount":n}].
    // A frame name not in `info` is an error.
    static engine::Result<std::vector<engine::Sequence>> LoadSequences(const std::string& assetPath,
                                                                       const engine::SheetInfo& info);

    static constexpr const char* SHEET1_IMAGE = "Spritesheets/Sheet1.png";
    static constexpr const char* SHEET2_IMAGE = "Spritesheets/Sheet2.png";

    engine::SheetInfo Sheet1Info;
    std::shared_ptr<engine::ImageSheet> Sheet1;
    std::vector<engine::Sequence> Sheet1Sequence;
    engine::SheetInfo Sheet2Info;
    std::shared_ptr<engine::ImageSheet> Sheet2;
    std::vector<engine::Sequence> Sheet2Sequence;
};
} // namespace game
