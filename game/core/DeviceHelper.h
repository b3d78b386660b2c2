#pragma once

#include "game/core/Singleton.h"

namespace game
{
// The device profile: which platform family the game runs on, and whether the screen counts
// as tall. Both flags are false until Init, which start-up runs before anything reads them.
class DeviceHelper
{
    QUILLO_SINGLETON(DeviceHelper)
  public:
    // Reads the engine device's model name: a name beginning with "iP" (iPhone, iPad, iPod)
    // is an Apple device, every other name an Android one. Exactly one flag is true afterwards.
    void Init();
    bool IsInitialized() const { return mInitialized; }
    // True when the content height is greater than 1300 units; worked out at each call.
    bool IsTall() const;

    bool isApple = false;
    bool isAndroid = false;

  private:
    bool mInitialized = false;
};
} // namespace game
