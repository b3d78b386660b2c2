#include "services/desktop/DesktopPushClient.h"

#include <fstream>
#include <system_error>

namespace services
{
DesktopPushClient::DesktopPushClient(std::filesystem::path file) : mFile(std::move(file))
{
    std::ifstream in(mFile);
    if (in)
        mRecord = nlohmann::json::parse(in, nullptr, false);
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
    auto temp = mFile;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << mRecord.dump(2) << "\n";
        if (!out.flush())
            return;
    }
    std::error_code ec;
    std::filesystem::rename(temp, mFile, ec);
    if (ec)
        std::filesystem::remove(temp, ec);
}
} // namespace services
