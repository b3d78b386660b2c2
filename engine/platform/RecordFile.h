#pragma once

#include "engine/platform/SafeFile.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine
{
// The one reader of the program's own records: every file it keeps in its documents folder
// is outside input (anyone may have edited, truncated or replaced it), so each is read through
// the same checks. A record is read only from a regular file under its size cap; it decodes
// to a JSON object nested at most its depth limit deep and holding at most its budget of
// values, and then passes its owner's check of
// the keys and types it holds. Any failure is damage: whatever stood at the name is renamed
// aside (SafeFile::MoveAside, nothing is copied), one line on stderr says so, and the owner
// starts from its defaults. A record is written compactly through SafeFile::Replace, never
// larger than its own size cap, so what one run writes the next run reads.
class RecordFile
{
  public:
    // Deep enough for every record the program writes; deeper text is not one of them, and
    // the limit keeps a recursive encoder or the decoder's stack bounded.
    static constexpr int MAX_DEPTH = 64;
    // Values in one record, at most: every record the program writes holds a few hundred;
    // the limit keeps what decoding costs within a few times the record's size cap.
    static constexpr size_t MAX_ELEMENTS = 100000;

    struct Format
    {
        std::string name;    // for messages, e.g. "push-tags.json"
        size_t maxBytes = 0; // a larger file is damage
        int maxDepth = MAX_DEPTH;
        SafeFile::Links links = SafeFile::Links::Refuse;
        size_t maxElements = MAX_ELEMENTS; // values in all; more is damage
    };

    enum class Outcome
    {
        Read,    // the record passed every check
        Missing, // nothing at the name: the defaults, and nothing was said
        Damaged, // put aside (or it could not be, see Loaded::aside): the defaults
    };

    // Checks a decoded record and may repair it in place; false when it is damaged.
    using JsonCheck = std::function<bool(nlohmann::json&)>;
    // Checks a record's raw text (records that are not JSON); false when it is damaged.
    using TextCheck = std::function<bool(const std::string&)>;

    struct Loaded
    {
        Outcome outcome = Outcome::Missing;
        nlohmann::json data = nlohmann::json::object(); // empty unless Read
        std::string text;                               // the raw text when Read
        std::string aside; // where a damaged record went; empty when it could not be moved
    };

    // Reads the JSON record at `file`. On damage, `data` is an empty object.
    static Loaded Load(const std::filesystem::path& file, const Format& format, const JsonCheck& check = {});
    // Reads a record that is not JSON, with the same size cap and damage handling.
    static Loaded LoadText(const std::filesystem::path& file, const Format& format, const TextCheck& check);

    // Puts a damaged record aside and says so on stderr (once, with `why`). Owners that find
    // damage after reading (a line of a log that does not decode) call it themselves.
    static std::string Damage(const std::filesystem::path& file, const Format& format,
                              const std::string& why);

    // The decoding step of Load on a text alone: the object, or a discarded value when the
    // text is not a JSON object, nests deeper than `maxDepth` or holds more than
    // `maxElements` values (told before anything is decoded). Bytes that are not UTF-8 and
    // lone surrogate escapes inside strings decode as U+FFFD, so one bad character does not
    // cost a whole record.
    static nlohmann::json Decode(const std::string& text, int maxDepth = MAX_DEPTH,
                                 size_t maxElements = MAX_ELEMENTS);
    // The compact text of `data`, or none when it nests deeper than `maxDepth`, holds more
    // than `maxElements` values or its text is longer than `maxBytes`. Text that is not UTF-8
    // is written as U+FFFD.
    static std::optional<std::string> Encode(const nlohmann::json& data, int maxDepth, size_t maxBytes,
                                             size_t maxElements = MAX_ELEMENTS);

    // Encodes `data` and replaces the file with it. Fails, saying why, when it does not
    // encode within the format's limits or the write failed; the old file is then unchanged.
    static Status Save(const std::filesystem::path& file, const nlohmann::json& data, const Format& format,
                       unsigned mode = 0600);
};
} // namespace engine
