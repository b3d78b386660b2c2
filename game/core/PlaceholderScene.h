#pragma once

#include "game/core/Scene.h"

#include <memory>

namespace game
{
// The main screen's stand-in until the real one is plugged into SceneManager: the menu
// background and the game's name, nothing to touch.
class PlaceholderScene : public Scene
{
  public:
    PlaceholderScene();
    const char* Kind() const override { return "menu"; }

    static std::unique_ptr<Scene> Create() { return std::make_unique<PlaceholderScene>(); }
};
} // namespace game
