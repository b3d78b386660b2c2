#include "engine/platform/SdlInput.h"

#include <SDL.h>

namespace engine
{
KeyEvent KeyEventOf(const SDL_Event& event)
{
    KeyEvent key;
    // Any type but SDL_KEYDOWN comes out as Released, so callers must filter first.
    key.phase = event.type == SDL_KEYDOWN ? KeyPhase::Pressed : KeyPhase::Released;
    key.name = SDL_GetKeyName(event.key.keysym.sym);
    key.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
    key.repeat = event.key.repeat != 0;
    return key;
}

bool NeedsRedraw(const SDL_Event& event)
{
    // Renderer resets are event types of their own, so they are tested before the window filter
    // below.
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
        return true;
    if (event.type != SDL_WINDOWEVENT)
        return false;
    switch (event.window.event)
    {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        return true;
    default:
        return false;
    }
}

std::pair<double, double> FingerToContent(SDL_Window* window, SDL_Renderer* renderer, float fx, float fy)
{
    // A renderer with a logical size has already moved the finger, in SDL's event watch, to
    // fractions of the area it draws the content in (the letterboxed viewport, at any device
    // pixel ratio): mapping it through the window's size again would misplace every touch
    // outside a screen that fits the content exactly.
    int lw = 0, lh = 0;
    if (renderer)
        SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    if (lw > 0 && lh > 0)
        return {double(fx) * lw, double(fy) * lh};
    int w = 0, h = 0;
    if (window)
        SDL_GetWindowSize(window, &w, &h);
    return {double(fx) * w, double(fy) * h};
}
} // namespace engine
