#pragma once

#include "game/core/Constants.h"
#include "game/core/Singleton.h"

#include <memory>

namespace game
{
class GameScene;

// Builds the match screen. Loading the module plugs Create into SceneManager, so that
// CreateGameScene(difficulty) starts a match.
class GameSceneFactory
{
    QUILLO_SINGLETON(GameSceneFactory)
  public:
    GameSceneFactory();
    ~GameSceneFactory();

    // A complete scene for the difficulty, running (or paused behind the Extreme tutorial).
    // Its timer starts now; its first tick and every board step come in later frames.
    std::unique_ptr<GameScene> Create(Difficulty difficulty);
};
} // namespace game
