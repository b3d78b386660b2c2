#pragma once

#include "game/core/Singleton.h"

#include "engine/core/Result.h"

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace game
{
// The game's settings: account identifiers, web addresses and keys of the outside services.
// Read once at start-up from a JSON file (the shipped one, or --settings). Values are
// looked up by dotted path, e.g. String("analytics.gameKey").
class Settings
{
    QUILLO_SINGLETON(Settings)
  public:
    // The shipped file is a few kilobytes; a larger one is refused unread.
    static constexpr size_t MAX_BYTES = 1024 * 1024;
    // Loads the file (a regular file of at most MAX_BYTES holding a JSON object of at most
    // engine::RecordFile::MAX_DEPTH levels); on error keeps the shipped defaults compiled in.
    engine::Status LoadFile(const std::filesystem::path& file);
    void SetData(nlohmann::json data) { mData = std::move(data); }
    const nlohmann::json& Data() const { return mData; }
    // The string at a dotted path, or the fallback when absent or not a string.
    std::string String(const std::string& path, const std::string& fallback = "") const;
    const nlohmann::json* Find(const std::string& path) const;

  private:
    nlohmann::json mData = nlohmann::json::object();
};
} // namespace game
