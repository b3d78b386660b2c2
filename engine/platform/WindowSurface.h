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
// Whether a window drawn in software gets a surface of the screen's own pixels when asked for
// high DPI (the desktop), or one of the window's points whatever it asks (the browser, whose
// canvas must then not be made at the device's pixels: SDL would copy the surface into a
// third of it). A window meant for the GPU is drawn in software too where the GPU cannot
// draw (a browser without WebGL).
bool SoftwareSurfaceAtDevicePixels();
} // namespace engine
