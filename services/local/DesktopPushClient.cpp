#include "services/local/DesktopPushClient.h"

#include <algorithm>
#include <climits>

namespace services
{
namespace
{
// A few tags of a few bytes each; a larger file is not a record this client wrote.
const engine::RecordFile::Format FORMAT{"push-tags.json", 64 * 1024, 3};

// The record holds a string "appId" and an object "tags" of whole numbers; a number beyond
// an int is clamped into it. Other keys are dropped.
bool CheckRecord(nlohmann::json& record)
{
    nlohmann::json kept = {{"tags", nlohmann::json::object()}};
    if (const auto it = record.find("appId"); it != record.end())
    {
        if (!it->is_string())
            return false;
        kept["appId"] = *it;
    }
    if (const auto it = record.find("tags"); it != record.end())
    {
        if (!it->is_object())
            return false;
        for (const auto& [key, value] : it->items())
        {
            if (value.is_number_unsigned())
                kept["tags"][key] = value.get<uint64_t>() > INT_MAX ? INT_MAX : value.get<int>();
            else if (value.is_number_integer())
                kept["tags"][key] = std::clamp<int64_t>(value.get<int64_t>(), INT_MIN, INT_MAX);
            else
                return false;
        }
    }
    record = std::move(kept);
    return true;
}
} // namespace

DesktopPushClient::DesktopPushClient(std::filesystem::path file) : mFile(std::move(file))
{
    auto loaded = engine::RecordFile::Load(mFile, FORMAT, &CheckRecord);
    mRecord = loaded.outcome == engine::RecordFile::Outcome::Read
                  ? std::move(loaded.data)
                  : nlohmann::json{{"tags", nlohmann::json::object()}};
}

void DesktopPushClient::Start(const std::string& appId, const std::optional<nlohmann::json>&)
{
    mRecord["appId"] = appId;
    Write();
}

void DesktopPushClient::Tag(const std::string& key, int value)
{
    mRecord["tags"][key] = value;
    Write();
}

// A tag that cannot be written stays in memory for this run; the caller never hears of it.
void DesktopPushClient::Write()
{
    static_cast<void>(engine::RecordFile::Save(mFile, mRecord, FORMAT, 0600));
}

const engine::RecordFile::Format& DesktopPushClient::Format()
{
    return FORMAT;
}
} // namespace services
