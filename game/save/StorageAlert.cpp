#include "game/save/StorageAlert.h"

#include "engine/core/Engine.h"
#include "engine/platform/StorageHealth.h"

namespace game
{
QUILLO_SINGLETON_IMPL(StorageAlert)

StorageAlert::~StorageAlert()
{
    engine::StorageHealth::SetListener({});
}

void StorageAlert::Init()
{
    engine::StorageHealth::SetListener(
        [](const std::string& reason)
        { engine::Current().GetAlerts().Show(TITLE, reason, {BUTTON}, nullptr); });
}
} // namespace game
