/*
 * Turns storage failure reasons into alerts, from Init until the destructor clears the listener.
 */
#include "game/save/StorageAlert.h"

#include "engine/platform/StorageHealth.h"
#include "engine/system/Engine.h"

namespace game
{
QUILLO_SINGLETON_IMPL(StorageAlert)

StorageAlert::~StorageAlert()
{
    engine::StorageHealth::SetListener({});
}

void StorageAlert::Init()
{
    // The lambda captures nothing, so the listener holds no pointer to this object.
    engine::StorageHealth::SetListener(
        [](const std::string& reason)
        { engine::Current().GetAlerts().Show(TITLE, reason, {BUTTON}, nullptr); });
}
} // namespace game
