#pragma once

#include "game/system/Singleton.h"

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace game
{
// A JSON file of the documents folder held in memory. `Data` is always a JSON object.
struct DataObject
{
    nlohmann::json Data = nlohmann::json::object();
    std::string File; // relative to the documents folder
    // Writes Data to File; a failed write is not reported and leaves the old file as it was.
    void Save();
};

// Reads and writes JSON objects in the documents folder (engine::Current().GetFiles()).
class JsonHelper
{
    QUILLO_SINGLETON(JsonHelper)
public:
    // A missing or unreadable file gives an empty object. A file that does not decode to a
    // JSON object is first copied aside (see KeepDamagedCopy) and also gives an empty object.
    DataObject Load(const std::string& file);

    // Encodes `data` and replaces the file with it through a temporary file in the same
    // folder, flushed to disk before the rename, so the file is always either the old or the
    // new content. Top-level null members are left out (an untouched key stays absent) and
    // every empty object below the top level is written as an empty array. Returns false
    // when anything fails; the old file is then unchanged.
    bool Save(const nlohmann::json& data, const std::string& file);

    // Copies a damaged file of the documents folder to "<file>.damaged" (or
    // "<file>.damaged-2", -3, ... when earlier copies exist; an earlier copy is never
    // overwritten). Returns the copy's name, or an empty string when copying failed.
    std::string KeepDamagedCopy(const std::string& file);
};
} // namespace game
