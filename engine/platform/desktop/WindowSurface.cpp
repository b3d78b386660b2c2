#include "engine/platform/WindowSurface.h"

namespace engine
{
bool WindowDrawsInSoftware()
{
    return true;
}

bool KeepWindowPixels()
{
    // The software surface keeps its pixels already; a GPU window here swaps them away.
    return false;
}

bool SoftwareSurfaceAtDevicePixels()
{
    return true;
}
} // namespace engine
