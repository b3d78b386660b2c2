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
        // A browser with WebGL turned off may lack its very name, which emscripten's context
        // set-up tests against in Safari-like browsers (and so stops the page): a name that
        // nothing is an instance of lets that test fail and the window fall back to software.
        if (typeof WebGLRenderingContext === "undefined")
            window.WebGLRenderingContext = function() {};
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
