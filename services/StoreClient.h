#pragma once

#include "engine/platform/Platform.h"

#include <string>

namespace services
{
// The application store the build is made for, and opening a page of it.
class StoreClient
{
  public:
    virtual ~StoreClient() = default;
    virtual engine::Store TargetStore() const = 0;
    // Opens a store address ("itms-apps://...", "market://..."). A page that cannot be opened
    // is not reported.
    virtual void OpenPage(const std::string& address) = 0;
};
} // namespace services
