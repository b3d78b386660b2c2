/*
 * Loads two sprite atlases, each from a JSON frame definition, an image path and a JSON list of
 * sequences. LoadAtlases runs LoadAtlas once per atlas, and each run fills three fields in a fixed
 * order, because the image sheet and the sequences both depend on the definition read before them.
 * Sequences name their frames in the files; loading turns those names into indices of that atlas's
 * own definition. Failures travel back as error values that gain the file path on the way up.
 */
#include "game/media/Sheets.h"

#include "engine/system/Engine.h"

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

engine::Result<engine::Sequence> ReadSequence(const nlohmann::json& j, const engine::SheetInfo& info)
{
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("frames") ||
        !j["frames"].is_array())
        return engine::Error{"a sequence needs a \"name\" and a list of \"frames\""};
    engine::Sequence sequence;
    sequence.name = j["name"].get<std::string>();
    // Order and repeats are kept: if "a" has index 0 and "b" index 4, the frames ["b","a","b"]
    // become 4, 0, 4. One unknown name rejects the whole sequence.
    for (const auto& frame : j["frames"])
    {
        if (!frame.is_string())
            return engine::Error{"sequence \"" + sequence.name +
                                 "\" names a frame by something other than text"};
        const auto index = info.GetFrameIndex(frame.get<std::string>());
        if (!index)
            return engine::Error{"sequence \"" + sequence.name + "\" names the unknown frame \"" +
                                 frame.get<std::string>() + "\""};
        sequence.frames.push_back(*index);
    }
    // Both settings are optional, and one of the wrong type leaves the default of
    // engine::Sequence. A loopCount written as 2.0 counts as a wrong type, since JSON reads it as
    // a float.
    if (j.contains("time") && j["time"].is_number())
        sequence.timeMs = j["time"].get<double>();
    if (j.contains("loopCount") && j["loopCount"].is_number_integer())
        sequence.loopCount = j["loopCount"].get<int>();
    return sequence;
}

// Loads one atlas into the three fields, stopping at the first failing part.
engine::Status LoadAtlas(const AtlasFiles& files, engine::SheetInfo& info,
                         std::shared_ptr<engine::ImageSheet>& sheet, std::vector<engine::Sequence>& sequences)
{
    auto loaded = engine::SheetInfo::LoadFile(files.info);
    if (!loaded)
        return engine::Error{loaded.Message()};
    // The definition is stored before the sequences are read, so a bad sequence file still leaves
    // a usable definition and sheet, with the sequence list unchanged.
    info = std::move(*loaded);
    // This puts a new object into the pointer, so a copy of the pointer taken before loading keeps
    // the earlier, empty sheet.
    sheet = std::make_shared<engine::ImageSheet>(files.image, info);
    auto seq = Sheets::LoadSequences(files.sequence, info);
    if (!seq)
        return engine::Error{seq.Message()};
    sequences = std::move(*seq);
    return {};
}
} // namespace

Sheets::Sheets()
    : Sheet1(std::make_shared<engine::ImageSheet>(SHEET1_IMAGE, engine::SheetInfo{})),
      Sheet2(std::make_shared<engine::ImageSheet>(SHEET2_IMAGE, engine::SheetInfo{}))
{
}

// All or nothing: a single bad entry fails the whole list, while an empty JSON list gives an empty
// result. With no engine running, the path is used as it stands, relative to the working
// directory.
engine::Result<std::vector<engine::Sequence>> Sheets::LoadSequences(const std::string& assetPath,
                                                                    const engine::SheetInfo& info)
{
    const auto file = engine::HasCurrent() ? engine::Current().GetFiles().Asset(assetPath)
                                           : std::filesystem::path(assetPath);
    std::ifstream in(file);
    if (!in)
        return engine::Error{"cannot read " + file.string()};
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // turns into an error.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_array())
        return engine::Error{file.string() + " is not a JSON list"};
    std::vector<engine::Sequence> sequences;
    for (const auto& entry : j)
    {
        auto sequence = ReadSequence(entry, info);
        if (!sequence)
            return engine::Error{file.string() + ": " + sequence.Message()};
        sequences.push_back(std::move(*sequence));
    }
    return sequences;
}

engine::Status Sheets::LoadAtlases()
{
    const engine::Status first = LoadAtlas(SHEET1_FILES, Sheet1Info, Sheet1, Sheet1Sequence);
    const engine::Status second = LoadAtlas(SHEET2_FILES, Sheet2Info, Sheet2, Sheet2Sequence);
    // Both atlases have been tried by now. If both failed, the error of the first is the one
    // returned.
    return first ? second : first;
}
} // namespace game
