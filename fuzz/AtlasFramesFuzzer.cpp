// The atlas frame tables: a frame table and a sequence list read from the same bytes, the
// sequences looked up in the shipped table and in the fuzzed one.
#include "FuzzSupport.h"

#include "game/media/Sheets.h"

#include "engine/display/ImageSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path folder = fuzzsupport::ScratchFolder("quillo-fuzz-atlas");
    static const auto shipped = engine::SheetInfo::LoadFile(
        (std::filesystem::path(QUILLO_ASSET_DIR) / "Spritesheets/Sheet1Info.json").string());
    const std::filesystem::path file = folder / "table.json";
    fuzzsupport::WriteFile(file, data, size);

    const auto info = engine::SheetInfo::LoadFile(file.string());
    if (info)
        for (int i = 1; i <= info->FrameCount(); ++i)
        {
            const auto& frame = info->Frame(i);
            info->GetFrameIndex(frame.name);
        }
    if (shipped)
        (void)game::Sheets::LoadSequences(file.string(), *shipped);
    if (info)
        (void)game::Sheets::LoadSequences(file.string(), *info);
    return 0;
}
