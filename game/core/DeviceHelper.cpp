/*
 * Turns the engine's model name into two opposite flags and its content height into a yes or no.
 */
#include "game/core/DeviceHelper.h"

#include "engine/system/Engine.h"

#include <string>

namespace game
{
QUILLO_SINGLETON_IMPL(DeviceHelper)

namespace
{
constexpr int TALL_CONTENT_HEIGHT = 1300; // content units
}

void DeviceHelper::Init()
{
    isApple = false;
    isAndroid = false;
    const std::string& model = engine::Current().GetDevice().Model();
    // Searching from position 0 tests the prefix alone; an empty name counts as Android.
    if (model.rfind("iP", 0) == 0)
        isApple = true;
    else
        isAndroid = true;
    mInitialized = true;
}

bool DeviceHelper::IsTall() const
{
    return engine::Current().Content().height > TALL_CONTENT_HEIGHT;
}
} // namespace game
