/*
 * Holds one parsed JSON document in memory and answers lookups by dotted path. LoadFile replaces
 * the whole document, Find walks it one object level per path part, and String adds a type check
 * and a fallback on top of Find.
 */
#include "game/save/Settings.h"

#include "engine/platform/RecordFile.h"

#include <sstream>

namespace game
{
QUILLO_SINGLETON_IMPL(Settings)

engine::Status Settings::LoadFile(const std::filesystem::path& file)
{
    // The file is the player's (or the shipped one): it is never moved, only refused.
    const auto read = engine::SafeFile::Read(file, MAX_BYTES);
    if (read.status != engine::SafeFile::Status::Ok)
        return engine::Error{read.status == engine::SafeFile::Status::TooBig
                                 ? "settings file " + file.string() + " is larger than " +
                                       std::to_string(MAX_BYTES) + " bytes"
                                 : "cannot open settings file " + file.string() + " (" +
                                       engine::SafeFile::Describe(read.status) + ")"};
    nlohmann::json parsed = engine::RecordFile::Decode(read.text, engine::RecordFile::MAX_DEPTH);
    if (parsed.is_discarded())
        return engine::Error{"settings file " + file.string() + " is not a JSON object of at most " +
                             std::to_string(engine::RecordFile::MAX_DEPTH) + " levels"};
    // Reached only after both checks, so a failed load leaves mData untouched. Replacing it
    // invalidates pointers that Find returned earlier.
    mData = std::move(parsed);
    return {};
}

const nlohmann::json* Settings::Find(const std::string& path) const
{
    const nlohmann::json* node = &mData;
    std::stringstream parts(path);
    std::string part;
    // For "analytics.gameKey" the first pass moves node to the value under "analytics", the second
    // to "gameKey" inside it. An empty path makes no pass and returns the root.
    while (std::getline(parts, part, '.'))
    {
        if (!node->is_object())
            return nullptr;
        auto it = node->find(part);
        if (it == node->end())
            return nullptr;
        node = &*it;
    }
    return node;
}

std::string Settings::String(const std::string& path, const std::string& fallback) const
{
    const nlohmann::json* value = Find(path);
    if (value && value->is_string())
        return value->get<std::string>();
    return fallback;
}
} // namespace game
