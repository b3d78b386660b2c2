/*
 * Translates SDL key, window and touch events into the engine's own terms, each function working
 * from its arguments alone without kept state.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <cmath>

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
    int w = 0, h = 0;
    if (window)
        SDL_GetWindowSize(window, &w, &h);
    // Without a renderer the result stays in window units; without a window the size is 0, so the
    // position starts from 0,0.
    float lx = fx * w, ly = fy * h;
    // SDL takes whole window coordinates here, hence the rounding: 0.5 of a width of 801 is 400.5
    // and becomes 401.
    if (renderer)
        SDL_RenderWindowToLogical(renderer, static_cast<int>(std::lround(fx * w)),
                                  static_cast<int>(std::lround(fy * h)), &lx, &ly);
    return {lx, ly};
}
} // namespace engine
