#include "engine/platform/WindowSurface.h"

namespace engine
{
bool WindowDrawsInSoftware()
{
    return false;
}
} // namespace engine
