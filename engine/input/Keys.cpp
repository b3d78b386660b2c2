#include "engine/input/Keys.h"

#include <SDL.h>

#include <algorithm>

namespace engine
{
int Keys::Subscribe(Listener listener)
{
    const int id = mNextId++;
    mListeners.emplace_back(id, std::move(listener));
    return id;
}

void Keys::Unsubscribe(int id)
{
    std::erase_if(mListeners, [id](const auto& entry) { return entry.first == id; });
}

bool Keys::Dispatch(const KeyEvent& event)
{
    // A listener may subscribe or unsubscribe while it runs: offer the key to a copy, and
    // skip listeners that have gone in the meantime.
    const auto listeners = mListeners;
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
    {
        const int id = it->first;
        const bool live = std::any_of(mListeners.begin(), mListeners.end(),
                                      [id](const auto& entry) { return entry.first == id; });
        if (live && it->second && it->second(event))
            return true;
    }
    return false;
}

std::optional<std::string> Keys::CanonicalName(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    // SDL's name table needs no initialised subsystem and matches names in any letter case.
    const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    if (code == SDLK_UNKNOWN)
        return std::nullopt;
    return std::string(SDL_GetKeyName(code));
}
} // namespace engine
