#pragma once

#include "game/core/Singleton.h"

#include "engine/core/Result.h"
#include "engine/platform/RecordFile.h"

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
    // Set when a damaged file could not be moved aside and still stands at File: Save then
    // keeps the data in memory only.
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
    static constexpr int MAX_DEPTH = engine::RecordFile::MAX_DEPTH;
    // A larger file is damaged, and no larger one is written: the save file is a few kilobytes.
    static constexpr size_t MAX_BYTES = 4 * 1024 * 1024;

    // Reads a file through engine::RecordFile: a missing file gives an empty object. Anything
    // else that is not a JSON object of at most MAX_DEPTH levels in a regular file of at most
    // MAX_BYTES (a directory, a FIFO, a link to a device, a file this user cannot read, a
    // truncated text) is damage: it is moved aside to "<file>.damaged[-N]", one line on
    // stderr says so, and the data is an empty object. When it cannot be moved, the object
    // is ReadOnly. Bytes that are not UTF-8 and lone surrogate escapes inside strings are
    // decoded as U+FFFD, so one bad character does not cost the whole file. `text`, when
    // given, receives the raw text of a file that was read.
    DataObject Load(const std::string& file, std::string* text = nullptr);

    // The decoding step of Load on a text alone: the object, or a discarded value when the
    // text is damaged in any of the ways above.
    static nlohmann::json Decode(const std::string& text);

    // Encodes `data` compactly and replaces the file with it through a temporary file in the
    // same folder, flushed to disk before the rename, so the file is always either the old or
    // the new content. Top-level null members are left out (an untouched key stays absent)
    // and every empty object below the top level is written as an empty array. Fails, saying
    // why, when anything fails (also for data nested deeper than MAX_DEPTH or encoding to
    // more than MAX_BYTES); the old file is then unchanged.
    engine::Status Save(const nlohmann::json& data, const std::string& file);

    // Keeps `text` (what was read of `file`) as "<file>.damaged" (or "-2", -3, ...; an
    // earlier copy is never overwritten), before repaired data replaces the file. Returns the
    // copy's name, or an empty string when writing it failed.
    std::string KeepDamagedCopy(const std::string& file, const std::string& text);

  private:
    static engine::RecordFile::Format FormatOf(const std::string& file);
};
} // namespace game
