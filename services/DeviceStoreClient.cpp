/*
 * Forwards store lookups and page opening to the current engine's device.
 */
#include "services/DeviceStoreClient.h"

#include "engine/system/Engine.h"

namespace services
{
engine::Store DeviceStoreClient::TargetStore() const
{
    return engine::HasCurrent() ? engine::Current().GetDevice().TargetStore() : engine::Store::None;
}

void DeviceStoreClient::OpenPage(const std::string& address)
{
    // With no current engine, the address is dropped and nothing is reported.
    if (engine::HasCurrent())
        engine::Current().GetDevice().OpenUrl(address);
}
} // namespace services
