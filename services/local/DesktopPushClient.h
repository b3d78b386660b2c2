#pragma once

#include "services/PushClient.h"

#include "engine/platform/RecordFile.h"

#include <filesystem>

namespace services
{
// The desktop has no push service to register with: the player's tags are kept in a JSON
// file of the documents folder ({"appId": ..., "tags": {key: value}}), read through
// engine::RecordFile (a damaged one is put aside) and replaced as a whole, compactly, through
// a temporary file on every change.
class DesktopPushClient : public PushClient
{
  public:
    explicit DesktopPushClient(std::filesystem::path file);

    void Start(const std::string& appId, const std::optional<nlohmann::json>& launchNotification) override;
    void Tag(const std::string& key, int value) override;

    const nlohmann::json& Tags() const { return mRecord["tags"]; }
    // The record's limits (size cap, depth).
    static const engine::RecordFile::Format& Format();

  private:
    void Write();
    std::filesystem::path mFile;
    nlohmann::json mRecord;
};
} // namespace services
