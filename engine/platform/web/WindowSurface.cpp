#include "engine/platform/WindowSurface.h"

#include <emscripten.h>

namespace engine
{
bool WindowDrawsInSoftware()
{
    return false;
}

bool KeepWindowPixels()
{
    // SDL makes the canvas's WebGL context through emscripten's EGL, whose attributes the
    // context is created with: a preserved drawing buffer is not cleared after each
    // composited frame. It costs a copy per frame at most, far less than drawing it all.
    // The block is JavaScript, which the C++ formatter would break.
    // clang-format off
    return EM_ASM_INT({
        if (typeof EGL === "undefined" || !EGL.contextAttributes)
            return 0;
        EGL.contextAttributes.preserveDrawingBuffer = true;
        return 1;
    }) != 0;
    // clang-format on
}

bool SoftwareSurfaceAtDevicePixels()
{
    return false;
}
} // namespace engine
