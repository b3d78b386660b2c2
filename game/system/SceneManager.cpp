#include "game/system/SceneManager.h"

#include "game/system/DriverHooks.h"
#include "game/system/PlaceholderScene.h"

#include "engine/core/Engine.h"

#include <iostream>

namespace game
{
QUILLO_SINGLETON_IMPL(SceneManager)

SceneManager::SceneManager() : menuFactory(&PlaceholderScene::Create)
{
    DriverHooks::Get().members["scene"] = []() -> nlohmann::json
    {
        if (!SceneManager::IsLoaded())
            return nullptr;
        const Scene* scene = SceneManager::Get().CurrentScene();
        if (!scene)
            return nullptr;
        return scene->Kind();
    };
}

void SceneManager::CreateMenuScene()
{
    if (!menuFactory)
    {
        std::cerr << "SceneManager: no main screen to show\n";
        return;
    }
    SwitchTo(menuFactory());
}

void SceneManager::CreateGameScene(Difficulty difficulty)
{
    if (!gameFactory)
    {
        std::cerr << "SceneManager: no game scene yet (difficulty " << DifficultyNumber(difficulty) << ")\n";
        return;
    }
    SwitchTo(gameFactory(difficulty));
}

void SceneManager::DestoryCurrentScene()
{
    if (Scene* scene = CurrentScene())
        scene->Destroy();
}

Scene* SceneManager::CurrentScene() const
{
    if (mCurrentId == 0 || !engine::HasCurrent())
        return nullptr;
    // Find only reports objects that are in the tree and not removed, so a pointer it
    // confirms has not been freed.
    if (engine::Current().GetStage().Find(mCurrentId) != currentScene)
        return nullptr;
    return currentScene;
}

engine::Group& SceneManager::SceneLayer()
{
    auto& stage = engine::Current().GetStage();
    if (mLayerId != 0)
        if (auto* layer = stage.Find(mLayerId); layer && layer->IsGroup())
            return static_cast<engine::Group&>(*layer);
    auto* layer = static_cast<engine::Group*>(stage.Root().Insert(0, std::make_unique<engine::Group>()));
    mLayerId = layer->Id();
    return *layer;
}

void SceneManager::SwitchTo(std::unique_ptr<Scene> scene)
{
    if (!scene)
        return;
    // The new scene is complete when the factory returns; it goes on top of the old one,
    // which is destroyed only then.
    Scene* next = SceneLayer().Add(std::move(scene));
    DestoryCurrentScene();
    currentScene = next;
    mCurrentId = next->Id();
}
} // namespace game
