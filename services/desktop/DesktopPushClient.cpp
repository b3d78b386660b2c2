#include "services/desktop/DesktopPushClient.h"

#include "engine/platform/SafeFile.h"

namespace services
{
DesktopPushClient::DesktopPushClient(std::filesystem::path file) : mFile(std::move(file))
{
    // The record is a few hundred bytes; anything that is not a small regular file is not it.
    const auto read = engine::SafeFile::Read(mFile, 1024 * 1024, engine::SafeFile::Links::Refuse);
    if (read.status == engine::SafeFile::Status::Ok)
        mRecord = nlohmann::json::parse(read.text, nullptr, false);
    if (!mRecord.is_object())
        mRecord = nlohmann::json::object();
    if (!mRecord["tags"].is_object())
        mRecord["tags"] = nlohmann::json::object();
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
    engine::SafeFile::Replace(
        mFile, mRecord.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", 0600);
}
} // namespace services
