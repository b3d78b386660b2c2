#pragma once

#include "game/core/Singleton.h"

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
    // Set when something that is not ours to replace stands at File (a directory, a FIFO, a
    // device, a file this user cannot read): Save then keeps the data in memory only.
    bool ReadOnly = false;
    // Writes Data to File; a failed write is not reported and leaves the old file as it was.
    void Save();
};

// Reads and writes JSON objects in the documents folder (engine::Current().GetFiles()).
class JsonHelper
{
    QUILLO_SINGLETON(JsonHelper)
  public:
    // Files nest at most this deep (the top-level object is depth 1); a deeper one is damaged
    // on load and refused on save, so neither the decoder nor the encoder can exhaust the stack.
    static constexpr int MAX_DEPTH = 64;
    // A larger file is damaged: the save file is a few kilobytes.
    static constexpr size_t MAX_BYTES = 4 * 1024 * 1024;

    // A missing file gives an empty object. Anything at the path that is not a readable
    // regular file also gives an empty object, marked ReadOnly (it is never replaced), with
    // one line on stderr. A file that does not decode to a JSON object, nests deeper than
    // MAX_DEPTH or is larger than MAX_BYTES is first copied aside (see KeepDamagedCopy) and
    // also gives an empty object. Bytes that are not UTF-8 and lone surrogate escapes inside
    // strings are decoded as U+FFFD, so one bad character does not cost the whole file.
    DataObject Load(const std::string& file);

    // The decoding step of Load on a text alone: the object, or a discarded value when the
    // text is damaged in any of the ways above.
    static nlohmann::json Decode(const std::string& text);

    // Encodes `data` and replaces the file with it through a temporary file in the same
    // folder, flushed to disk before the rename, so the file is always either the old or the
    // new content. Top-level null members are left out (an untouched key stays absent) and
    // every empty object below the top level is written as an empty array. Returns false
    // when anything fails (also for data nested deeper than MAX_DEPTH); the old file is then
    // unchanged.
    bool Save(const nlohmann::json& data, const std::string& file);

    // Copies a damaged file of the documents folder to "<file>.damaged" (or
    // "<file>.damaged-2", -3, ... when earlier copies exist; an earlier copy is never
    // overwritten). Returns the copy's name, or an empty string when copying failed.
    std::string KeepDamagedCopy(const std::string& file);
};
} // namespace game
