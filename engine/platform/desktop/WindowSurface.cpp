#include "engine/platform/WindowSurface.h"

namespace engine
{
bool WindowDrawsInSoftware()
{
    return true;
}
} // namespace engine
