#include "services/headless/HeadlessAnalyticsClient.h"

#include "engine/system/Engine.h"

namespace services
{
namespace
{
nlohmann::json FieldOrNull(const nlohmann::json& fields, const char* name)
{
    if (!fields.is_object())
        return nullptr;
    const auto it = fields.find(name);
    return it == fields.end() ? nlohmann::json(nullptr) : *it;
}
} // namespace

// Nothing of the start is recorded: the secret key must never reach the journal.
void HeadlessAnalyticsClient::Start(const std::string&, const std::string&, const std::string&) {}

void HeadlessAnalyticsClient::Event(const std::string&, const nlohmann::json& fields)
{
    engine::Current().GetJournal().Add(
        nlohmann::json::array({"analytics", FieldOrNull(fields, "event_id"), FieldOrNull(fields, "value"),
                               FieldOrNull(fields, "area")}));
}
} // namespace services
