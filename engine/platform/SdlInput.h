#pragma once

#include "engine/input/Keys.h"

#include <utility>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine
{
// The pieces of turning SDL's events into the engine's input that every platform's loop
// shares (the desktop's event pump, the browser's frame loop).

// A key press or release as the engine takes it; only for SDL_KEYDOWN and SDL_KEYUP.
KeyEvent KeyEventOf(const SDL_Event& event);

// Window events after which the window's pixels must be drawn again, though nothing in the
// display tree changed (shown, exposed, a new size, a lost render target).
bool NeedsRedraw(const SDL_Event& event);

// A finger's position in content units, through the same letterbox the renderer draws the
// content in: SDL hands a renderer with a logical size the finger as fractions of that
// letterboxed area, and without one as fractions of the window. Either may be null.
std::pair<double, double> FingerToContent(SDL_Window* window, SDL_Renderer* renderer, float fx, float fy);
} // namespace engine
