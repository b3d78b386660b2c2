/*
 * Keeps one non-owning pointer to the run's clients; Current asserts that it is set, and null
 * clears it.
 */
#include "services/Services.h"

#include <cassert>

namespace services
{
namespace
{
Services* gCurrent = nullptr;
}

Services& Current()
{
    assert(gCurrent && "services used before they were made");
    return *gCurrent;
}

bool HasCurrent()
{
    return gCurrent != nullptr;
}
void SetCurrent(Services* services)
{
    gCurrent = services;
}
} // namespace services
