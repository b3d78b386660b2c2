#include "game/save/JsonHelper.h"

#include "engine/platform/RecordFile.h"
#include "engine/system/Engine.h"

#include <optional>

namespace game
{
QUILLO_SINGLETON_IMPL(JsonHelper)

namespace
{
// The file format writes an empty map below the top level as an empty array (readers take
// both for the same empty record). The top level stays an object so the file always
// decodes to one. Empty when the data nests deeper than MAX_DEPTH; the recursion is bounded
// by that depth.
std::optional<nlohmann::json> Encodable(const nlohmann::json& value, int depth)
{
    if (!value.is_structured())
        return value;
    if (depth > JsonHelper::MAX_DEPTH)
        return std::nullopt;
    const bool topLevel = depth == 1;
    if (value.is_object())
    {
        if (value.empty() && !topLevel)
            return nlohmann::json::array();
        nlohmann::json out = nlohmann::json::object();
        for (auto it = value.begin(); it != value.end(); ++it)
        {
            if (topLevel && it.value().is_null())
                continue;
            auto member = Encodable(it.value(), depth + 1);
            if (!member)
                return std::nullopt;
            out[it.key()] = std::move(*member);
        }
        return out;
    }
    nlohmann::json out = nlohmann::json::array();
    for (const auto& element : value)
    {
        auto encoded = Encodable(element, depth + 1);
        if (!encoded)
            return std::nullopt;
        out.push_back(std::move(*encoded));
    }
    return out;
}

} // namespace

void DataObject::Save()
{
    if (ReadOnly)
        return;
    if (!JsonHelper::IsLoaded())
        JsonHelper::Load();
    // A write the storage does not keep is told to the player (FolderAccess); the data stays
    // in memory and the next save tries again.
    static_cast<void>(JsonHelper::Get().Save(Data, File));
}

nlohmann::json JsonHelper::Decode(const std::string& text)
{
    return engine::RecordFile::Decode(text, MAX_DEPTH);
}

engine::RecordFile::Format JsonHelper::FormatOf(const std::string& file)
{
    // The save may be a link the player made to a file elsewhere: it is read through it
    // (and replaced by a regular file at the first save, never written through).
    return {file, MAX_BYTES, MAX_DEPTH, engine::SafeFile::Links::Follow};
}

DataObject JsonHelper::Load(const std::string& file, std::string* text)
{
    DataObject object;
    object.File = file;

    const std::filesystem::path path = engine::Current().GetFiles().Document(file);
    if (path.empty())
        return object;
    auto loaded = engine::RecordFile::Load(path, FormatOf(file));
    if (loaded.outcome == engine::RecordFile::Outcome::Damaged && loaded.aside.empty())
        // Still standing at the name and not ours to replace: progress stays in memory.
        object.ReadOnly = true;
    if (loaded.outcome != engine::RecordFile::Outcome::Read)
        return object;
    object.Data = std::move(loaded.data);
    if (text)
        *text = std::move(loaded.text);
    return object;
}

engine::Status JsonHelper::Save(const nlohmann::json& data, const std::string& file)
{
    const std::filesystem::path path = engine::Current().GetFiles().Document(file);
    if (path.empty())
        return engine::Error{"\"" + file + "\" is not a name in the documents folder"};
    const auto encodable = Encodable(data.is_object() ? data : nlohmann::json::object(), 1);
    if (!encodable)
        return engine::Error{"cannot save " + file + ": it nests deeper than " + std::to_string(MAX_DEPTH) +
                             " levels"};
    // Texts from outside (a game-network alias) may not be valid UTF-8; the encoder replaces
    // the bad bytes rather than throwing.
    return engine::RecordFile::Save(path, *encodable, FormatOf(file), 0644);
}

std::string JsonHelper::KeepDamagedCopy(const std::string& file, const std::string& text)
{
    const std::filesystem::path path = engine::Current().GetFiles().Document(file);
    return path.empty() ? std::string() : engine::SafeFile::KeepCopy(path, text);
}
} // namespace game
