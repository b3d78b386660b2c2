/*
 * Holds the process-wide pointer to the running engine, without owning it; Current aborts when
 * none is set, so unsure callers ask HasCurrent first.
 */
#include "engine/core/Runtime.h"

#include <cstdio>
#include <cstdlib>

namespace engine
{
namespace
{
Runtime* gCurrent = nullptr;
} // namespace

Runtime& Current()
{
    if (!gCurrent)
    {
        std::fputs("engine::Current() called with no engine set\n", stderr);
        std::abort();
    }
    return *gCurrent;
}

bool HasCurrent()
{
    return gCurrent != nullptr;
}

void SetCurrent(Runtime* runtime)
{
    gCurrent = runtime;
}
} // namespace engine
