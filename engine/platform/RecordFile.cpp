#include "engine/platform/RecordFile.h"

#include "engine/platform/Url.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace engine
{
namespace
{
const char REPLACEMENT[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

// The code unit of a "\uXXXX" escape at `at` (pointing at the backslash), or -1.
long EscapedUnit(const std::string& text, size_t at)
{
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return -1;
    long unit = 0;
    for (size_t i = at + 2; i < at + 6; ++i)
    {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

// Length of the well-formed UTF-8 sequence at `at`, or 0 when the byte there starts none.
size_t Utf8Length(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    }
    else
        return 0;
    if (at + length > text.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t i = at + 2; i < at + length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

// Rewrites the raw text so that the decoder takes it: inside strings, every byte that does
// not start well-formed UTF-8 and every unpaired surrogate escape becomes U+FFFD (what the
// encoder writes for the same faults). Outside strings nothing changes, so a text that is
// not JSON stays not JSON. False when containers nest deeper than `maxDepth` or hold more
// than `maxElements` values in all: each decoded value costs tens of bytes however short its
// text ("[]," is three), so the count, not the text's length, bounds the memory decoding takes.
bool Prepare(const std::string& text, int maxDepth, size_t maxElements, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    int depth = 0;
    size_t elements = 0; // containers and separators: at least the values less one
    bool inString = false;
    for (size_t i = 0; i < text.size();)
    {
        const char c = text[i];
        if (!inString)
        {
            if (c == '[' || c == '{')
            {
                if (++depth > maxDepth || ++elements > maxElements)
                    return false;
            }
            else if (c == ']' || c == '}')
                --depth;
            else if (c == ',' && ++elements > maxElements)
                return false;
            else if (c == '"')
                inString = true;
            out += c;
            ++i;
            continue;
        }
        if (c == '"')
        {
            inString = false;
            out += c;
            ++i;
            continue;
        }
        if (c == '\\')
        {
            const long unit = EscapedUnit(text, i);
            if (unit >= 0xD800 && unit <= 0xDBFF)
            {
                const long next = EscapedUnit(text, i + 6);
                if (next >= 0xDC00 && next <= 0xDFFF)
                {
                    out.append(text, i, 12);
                    i += 12;
                }
                else
                {
                    out += "\\uFFFD";
                    i += 6;
                }
                continue;
            }
            if (unit >= 0xDC00 && unit <= 0xDFFF)
            {
                out += "\\uFFFD";
                i += 6;
                continue;
            }
            // Any other escape: copy the backslash and the character it escapes as they are.
            out += c;
            if (i + 1 < text.size())
                out += text[i + 1];
            i += 2;
            continue;
        }
        if (static_cast<unsigned char>(c) < 0x80)
        {
            out += c;
            ++i;
            continue;
        }
        const size_t length = Utf8Length(text, i);
        if (length == 0)
        {
            out += REPLACEMENT;
            ++i;
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return true;
}

// The limits of Prepare on a text alone, without a copy of it: true when its containers
// nest at most `maxDepth` deep and it holds at most `maxElements` values.
bool WithinLimits(const std::string& text, int maxDepth, size_t maxElements)
{
    int depth = 0;
    size_t elements = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth || ++elements > maxElements)
                return false;
        }
        else if (c == ']' || c == '}')
            --depth;
        else if (c == ',' && ++elements > maxElements)
            return false;
    }
    return true;
}

// Nesting depth of a value (a scalar is 0, an empty container 1), stopping once past `limit`.
int DepthOf(const nlohmann::json& value, int limit)
{
    if (!value.is_structured())
        return 0;
    if (limit <= 0)
        return 1;
    int deepest = 0;
    for (const auto& element : value)
    {
        deepest = std::max(deepest, DepthOf(element, limit - 1));
        if (deepest >= limit)
            break;
    }
    return deepest + 1;
}

// Why a read of the given status is damage, for the message.
std::string Describe(const SafeFile::ReadResult& read, const RecordFile::Format& format)
{
    if (read.status == SafeFile::Status::TooBig)
        return "is larger than " + std::to_string(format.maxBytes) + " bytes";
    std::string why = std::string("is ") + SafeFile::Describe(read.status);
    if (read.error)
        why += std::string(" (") + std::strerror(read.error) + ")";
    return why;
}

// The read step both loaders share; a status other than Ok has been dealt with.
std::optional<SafeFile::ReadResult> ReadRecord(const std::filesystem::path& file,
                                               const RecordFile::Format& format, RecordFile::Loaded& loaded)
{
    if (file.empty())
        return std::nullopt;
    auto read = SafeFile::Read(file, format.maxBytes, format.links);
    if (read.status == SafeFile::Status::Missing)
        return std::nullopt;
    if (read.status != SafeFile::Status::Ok)
    {
        loaded.outcome = RecordFile::Outcome::Damaged;
        loaded.aside = RecordFile::Damage(file, format, Describe(read, format));
        return std::nullopt;
    }
    return read;
}
} // namespace

std::string RecordFile::Damage(const std::filesystem::path& file, const Format& format,
                               const std::string& why)
{
    const std::string aside = SafeFile::MoveAside(file);
    const std::string name = format.name.empty() ? file.filename().string() : format.name;
    std::cerr << "quillomat: " << name << " " << why << "; starting from defaults"
              << (aside.empty() ? " (it could not be moved aside)"
                                : " (the damaged file is kept as " + aside + ")")
              << std::endl;
    return aside;
}

RecordFile::Loaded RecordFile::Load(const std::filesystem::path& file, const Format& format,
                                    const JsonCheck& check)
{
    Loaded loaded;
    const auto read = ReadRecord(file, format, loaded);
    if (!read)
        return loaded;
    nlohmann::json decoded = Decode(read->text, format.maxDepth, format.maxElements);
    std::string why;
    if (decoded.is_discarded())
        why = "is not a JSON object of at most " + std::to_string(format.maxDepth) + " levels and " +
              std::to_string(format.maxElements) + " values";
    else if (check && !check(decoded))
        why = "does not hold what it should";
    if (!why.empty())
    {
        loaded.outcome = Outcome::Damaged;
        loaded.aside = Damage(file, format, why);
        return loaded;
    }
    loaded.outcome = Outcome::Read;
    loaded.data = std::move(decoded);
    loaded.text = std::move(read->text);
    return loaded;
}

RecordFile::Loaded RecordFile::LoadText(const std::filesystem::path& file, const Format& format,
                                        const TextCheck& check)
{
    Loaded loaded;
    const auto read = ReadRecord(file, format, loaded);
    if (!read)
        return loaded;
    if (check && !check(read->text))
    {
        loaded.outcome = Outcome::Damaged;
        loaded.aside = Damage(file, format, "does not hold what it should");
        return loaded;
    }
    loaded.outcome = Outcome::Read;
    loaded.text = std::move(read->text);
    return loaded;
}

nlohmann::json RecordFile::Decode(const std::string& text, int maxDepth, size_t maxElements)
{
    std::string prepared;
    if (!Prepare(text, maxDepth, maxElements, prepared))
        return nlohmann::json(nlohmann::json::value_t::discarded);
    nlohmann::json decoded = nlohmann::json::parse(prepared, nullptr, false);
    if (!decoded.is_object())
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return decoded;
}

std::optional<std::string> RecordFile::Encode(const nlohmann::json& data, int maxDepth, size_t maxBytes,
                                              size_t maxElements)
{
    if (DepthOf(data, maxDepth) > maxDepth)
        return std::nullopt;
    std::string text = data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > maxBytes)
        return std::nullopt;
    // Counted as the reader counts, so that nothing is written that the next run refuses.
    if (!WithinLimits(text, maxDepth, maxElements))
        return std::nullopt;
    return text;
}

Status RecordFile::Save(const std::filesystem::path& file, const nlohmann::json& data, const Format& format,
                        unsigned mode)
{
    if (file.empty())
        return Error{"no file to save " + format.name + " in"};
    const auto text = Encode(data, format.maxDepth, format.maxBytes, format.maxElements);
    if (!text)
        return Error{"cannot save " + file.string() + ": it nests deeper, holds more or is longer than " +
                     format.name + " may"};
    return SafeFile::Replace(file, *text, mode);
}
} // namespace engine
