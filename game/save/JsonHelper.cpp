#include "game/save/JsonHelper.h"

#include "engine/core/Engine.h"
#include "engine/platform/SafeFile.h"
#include "engine/platform/Url.h"

#include <cstring>
#include <iostream>
#include <optional>
#include <system_error>

namespace game
{
QUILLO_SINGLETON_IMPL(JsonHelper)

namespace
{
const char REPLACEMENT[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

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

// The code unit of a "\uXXXX" escape at `at` (pointing at the backslash), or -1.
long EscapedUnit(const std::string& text, size_t at)
{
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return -1;
    long unit = 0;
    for (size_t i = at + 2; i < at + 6; ++i)
    {
        const int digit = engine::HexDigitValue(text[i]);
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
// not JSON stays not JSON. False when containers nest deeper than MAX_DEPTH.
bool Prepare(const std::string& text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size();)
    {
        const char c = text[i];
        if (!inString)
        {
            if (c == '[' || c == '{')
            {
                if (++depth > JsonHelper::MAX_DEPTH)
                    return false;
            }
            else if (c == ']' || c == '}')
                --depth;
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

void ReportDamaged(JsonHelper& json, const std::string& file, const std::string& why)
{
    // The next save would replace the file, so keep what the player had first.
    const std::string copy = json.KeepDamagedCopy(file);
    std::cerr << "quillomat: " << file << " " << why << "; starting from empty data"
              << (copy.empty() ? " (could not copy it aside)" : " (the damaged file is kept as " + copy + ")")
              << std::endl;
}
} // namespace

void DataObject::Save()
{
    if (ReadOnly)
        return;
    if (!JsonHelper::IsLoaded())
        JsonHelper::Load();
    JsonHelper::Get().Save(Data, File);
}

nlohmann::json JsonHelper::Decode(const std::string& text)
{
    std::string prepared;
    if (!Prepare(text, prepared))
        return nlohmann::json(nlohmann::json::value_t::discarded);
    nlohmann::json decoded = nlohmann::json::parse(prepared, nullptr, false);
    if (!decoded.is_object())
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return decoded;
}

DataObject JsonHelper::Load(const std::string& file)
{
    DataObject object;
    object.File = file;

    const std::filesystem::path path = engine::Current().GetFiles().Document(file);
    if (path.empty())
        return object;
    const auto read = engine::SafeFile::Read(path, MAX_BYTES);
    switch (read.status)
    {
    case engine::SafeFile::Status::Missing:
        return object;
    case engine::SafeFile::Status::NotRegular:
    case engine::SafeFile::Status::Unreadable:
        // Not ours to replace: whatever the player keeps there stays as it is.
        object.ReadOnly = true;
        std::cerr << "quillomat: " << file << " is " << engine::SafeFile::Describe(read.status)
                  << (read.error ? " (" + std::string(std::strerror(read.error)) + ")" : std::string())
                  << "; this run starts from empty data and keeps its progress in memory only" << std::endl;
        return object;
    case engine::SafeFile::Status::TooBig:
        ReportDamaged(*this, file, "is larger than " + std::to_string(MAX_BYTES) + " bytes");
        return object;
    case engine::SafeFile::Status::Ok:
        break;
    }

    nlohmann::json decoded = Decode(read.text);
    if (decoded.is_discarded())
    {
        ReportDamaged(*this, file,
                      "is not a JSON object of at most " + std::to_string(MAX_DEPTH) + " levels");
        return object;
    }
    object.Data = std::move(decoded);
    return object;
}

bool JsonHelper::Save(const nlohmann::json& data, const std::string& file)
{
    const std::filesystem::path path = engine::Current().GetFiles().Document(file);
    if (path.empty())
        return false;
    const auto encodable = Encodable(data.is_object() ? data : nlohmann::json::object(), 1);
    if (!encodable)
        return false;
    // Texts from outside (a game-network alias) may not be valid UTF-8; replacing the bad
    // bytes keeps the save from throwing.
    const std::string text = encodable->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return engine::SafeFile::Replace(path, text, 0644);
}

std::string JsonHelper::KeepDamagedCopy(const std::string& file)
{
    std::filesystem::path path = engine::Current().GetFiles().Document(file);
    if (path.empty())
        return "";
    for (int n = 1; n <= 1000; ++n)
    {
        std::string name = file + ".damaged" + (n == 1 ? "" : "-" + std::to_string(n));
        std::filesystem::path target = engine::Current().GetFiles().Document(name);
        std::error_code error;
        if (std::filesystem::exists(target, error) || std::filesystem::is_symlink(target, error))
            continue;
        // copy_options::none refuses to overwrite, so a copy made meanwhile is never lost.
        if (std::filesystem::copy_file(path, target, std::filesystem::copy_options::none, error))
            return name;
        if (error != std::errc::file_exists)
            return "";
    }
    return "";
}
} // namespace game
