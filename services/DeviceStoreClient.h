#pragma once

#include "services/StoreClient.h"

namespace services
{
// The store as the engine's device knows it (--store), and store pages opened as addresses
// through the device: recorded always, passed to the desktop only in the window.
class DeviceStoreClient : public StoreClient
{
  public:
    engine::Store TargetStore() const override;
    void OpenPage(const std::string& address) override;
};
} // namespace services
