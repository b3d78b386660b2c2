#pragma once

namespace engine
{
// Whether the window is drawn in software onto the window system's own surface, a frame
// sending only the rectangles it changed (the desktop), rather than with the GPU (the browser:
// SDL keeps a canvas's software surface at CSS pixels, a third of a phone's in each
// direction, while WebGL draws at the device's own). Each platform's file answers.
bool WindowDrawsInSoftware();
// Asks that a window drawn with the GPU keep its pixels from one frame to the next, so that a
// frame draws only what changed; true where the platform does (the browser: the canvas's
// WebGL drawing buffer is preserved). Called before the window is made.
bool KeepWindowPixels();
} // namespace engine
