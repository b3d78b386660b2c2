#include "game/scenes/GameSceneFactory.h"

#include "game/scenes/GameScene.h"
#include "game/core/SceneManager.h"

QUILLO_SINGLETON_IMPL(game::GameSceneFactory)

namespace game
{
GameSceneFactory::GameSceneFactory()
{
    if (SceneManager::IsLoaded())
        SceneManager::Get().gameFactory = [](Difficulty difficulty) -> std::unique_ptr<Scene>
        { return GameSceneFactory::Get().Create(difficulty); };
}

GameSceneFactory::~GameSceneFactory()
{
    // Modules unload in reverse order, so the manager is normally still there; a stale
    // factory must not outlive this module.
    if (SceneManager::IsLoaded())
        SceneManager::Get().gameFactory = nullptr;
}

std::unique_ptr<GameScene> GameSceneFactory::Create(Difficulty difficulty)
{
    auto scene = std::make_unique<GameScene>(difficulty);
    scene->Init();
    return scene;
}
} // namespace game
