#include "game/save/Settings.h"

#include <fstream>
#include <sstream>

namespace game
{
QUILLO_SINGLETON_IMPL(Settings)

engine::Status Settings::LoadFile(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        return engine::Error{"cannot open settings file " + file.string()};
    nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return engine::Error{"settings file " + file.string() + " is not a JSON object"};
    mData = std::move(parsed);
    return {};
}

const nlohmann::json* Settings::Find(const std::string& path) const
{
    const nlohmann::json* node = &mData;
    std::stringstream parts(path);
    std::string part;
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
