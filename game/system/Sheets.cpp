/*
 * Loads two sprite atlases, each from a frame table, an image and a list of named animations.
 * LoadAtlases runs LoadAtlas once per atlas; that reads the frame table first, because
 * ReadSequence turns the frame names in the animation list into indices of that table. Errors
 * travel upwards as text, gaining the file path in LoadSequences, and the first one reaches the
 * caller.
 */
#include "game/system/Sheets.h"

#include "engine/core/Engine.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace game
{
QUILLO_SINGLETON_IMPL(Sheets)

namespace
{
struct AtlasFiles
{
    const char* info;
    const char* image;
    const char* sequence;
};

const AtlasFiles SHEET1_FILES{"Spritesheets/Sheet1Info.json", Sheets::SHEET1_IMAGE,
                              "Spritesheets/Sheet1Sequence.json"};
const AtlasFiles SHEET2_FILES{"Spritesheets/Sheet2Info.json", Sheets::SHEET2_IMAGE,
                              "Spritesheets/Sheet2Sequence.json"};

std::optional<engine::Sequence> ReadSequence(const nlohmann::json& j, const engine::SheetInfo& info,
                                             std::string& error)
{
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("frames") ||
        !j["frames"].is_array())
    {
        error = "a sequence needs a \"name\" and a list of \"frames\"";
        return std::nullopt;
    }
    engine::Sequence sequence;
    sequence.name = j["name"].get<std::string>();
    // Order and repeats are kept: a list naming frames A, B, A gives three indices, the first and
    // last equal. One unknown name rejects the whole sequence.
    for (const auto& frame : j["frames"])
    {
        if (!frame.is_string())
        {
            error = "sequence \"" + sequence.name + "\" names a frame by something other than text";
            return std::nullopt;
        }
        const auto index = info.GetFrameIndex(frame.get<std::string>());
        if (!index)
        {
            error = "sequence \"" + sequence.name + "\" names the unknown frame \"" +
                    frame.get<std::string>() + "\"";
            return std::nullopt;
        }
        sequence.frames.push_back(*index);
    }
    // Both settings are optional: a missing or wrongly typed value leaves the default of
    // engine::Sequence without an error. A loopCount written as 2.0 counts as wrongly typed, since
    // JSON reads it as a float.
    if (j.contains("time") && j["time"].is_number())
        sequence.timeMs = j["time"].get<double>();
    if (j.contains("loopCount") && j["loopCount"].is_number_integer())
        sequence.loopCount = j["loopCount"].get<int>();
    return sequence;
}

// Loads one atlas into the three fields; false (with the message) at the first failing part.
bool LoadAtlas(const AtlasFiles& files, engine::SheetInfo& info, std::shared_ptr<engine::ImageSheet>& sheet,
               std::vector<engine::Sequence>& sequences, std::string& error)
{
    auto loaded = engine::SheetInfo::LoadFile(files.info, &error);
    if (!loaded)
        return false;
    // From here a failure is partial: if the sequences cannot be read, the new info and sheet stay
    // in place while the old sequences are kept.
    info = std::move(*loaded);
    sheet = std::make_shared<engine::ImageSheet>(files.image, info);
    auto seq = Sheets::LoadSequences(files.sequence, info, &error);
    if (!seq)
        return false;
    sequences = std::move(*seq);
    return true;
}
} // namespace

// Both sheets start as objects without frame data, so the pointers are not null before LoadAtlases
// runs. Loading puts new objects in their place, so a pointer copied earlier still refers to the
// old sheet.
Sheets::Sheets()
    : Sheet1(std::make_shared<engine::ImageSheet>(SHEET1_IMAGE, engine::SheetInfo{})),
      Sheet2(std::make_shared<engine::ImageSheet>(SHEET2_IMAGE, engine::SheetInfo{}))
{
}

std::optional<std::vector<engine::Sequence>>
Sheets::LoadSequences(const std::string& assetPath, const engine::SheetInfo& info, std::string* error)
{
    const auto file = engine::HasCurrent() ? engine::Current().GetFiles().Asset(assetPath)
                                           : std::filesystem::path(assetPath);
    std::string message;
    std::ifstream in(file);
    if (!in)
        message = "cannot read " + file.string();
    nlohmann::json j;
    if (message.empty())
    {
        // With exceptions switched off, malformed text gives a discarded value, which is reported
        // like any other failure.
        j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_array())
            message = file.string() + " is not a JSON list";
    }
    // An empty JSON list is valid and gives an empty vector; one bad entry discards the sequences
    // read before it.
    std::vector<engine::Sequence> sequences;
    if (message.empty())
        for (const auto& entry : j)
        {
            auto sequence = ReadSequence(entry, info, message);
            if (!sequence)
            {
                message = file.string() + ": " + message;
                break;
            }
            sequences.push_back(std::move(*sequence));
        }
    if (!message.empty())
    {
        if (error)
            *error = message;
        return std::nullopt;
    }
    return sequences;
}

bool Sheets::LoadAtlases(std::string* error)
{
    std::string first, message;
    if (!LoadAtlas(SHEET1_FILES, Sheet1Info, Sheet1, Sheet1Sequence, message))
        first = message;
    // The second atlas is tried even when the first failed, so one bad atlas does not keep the
    // other from loading. If both fail, only the first message is reported.
    if (!LoadAtlas(SHEET2_FILES, Sheet2Info, Sheet2, Sheet2Sequence, message) && first.empty())
        first = message;
    if (!first.empty() && error)
        *error = first;
    return first.empty();
}
} // namespace game
