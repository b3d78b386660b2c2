#include "services/headless/HeadlessPushClient.h"

#include "engine/core/Engine.h"

namespace services
{
void HeadlessPushClient::Start(const std::string&, const std::optional<nlohmann::json>&) {}

void HeadlessPushClient::Tag(const std::string& key, int value)
{
    engine::Current().GetJournal().Add(nlohmann::json::array({"tag", key, value}));
}
} // namespace services
