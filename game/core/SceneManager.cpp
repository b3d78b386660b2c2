#include "game/core/SceneManager.h"

#include "game/core/PlaceholderScene.h"

#include "engine/platform/DeferredAssets.h"
#include "engine/system/Engine.h"

#include <iostream>

namespace game
{
QUILLO_SINGLETON_IMPL(SceneManager)

namespace
{
// A scene switch and a popup of another screen wait as one: the latest request wins.
constexpr const char* SCREEN_WAIT_KEY = "screen";
} // namespace

SceneManager::SceneManager() : menuFactory(&PlaceholderScene::Create) {}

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
    // A match draws the art that a web page downloads after its first screen: the switch
    // waits for it (the page shows its loading bar meanwhile), the latest choice winning.
    engine::DeferredAssets::WhenArrived(SCREEN_WAIT_KEY, engine::DeferredAssets::Wait::Shown,
                                        [difficulty]
                                        {
                                            if (SceneManager::IsLoaded() && SceneManager::Get().gameFactory)
                                                SceneManager::Get().SwitchTo(
                                                    SceneManager::Get().gameFactory(difficulty));
                                        });
}

void SceneManager::ShowWhenArrived(std::function<void()> show)
{
    engine::DeferredAssets::WhenArrived(SCREEN_WAIT_KEY, engine::DeferredAssets::Wait::Shown,
                                        std::move(show));
}

void SceneManager::DestoryCurrentScene()
{
    if (Scene* scene = CurrentScene())
        scene->Destroy();
}

engine::Group& SceneManager::SceneLayer()
{
    if (engine::Group* layer = mLayer.Get())
        return *layer;
    auto* layer =
        static_cast<engine::Group*>(engine::Current().Root().Insert(0, std::make_unique<engine::Group>()));
    mLayer = engine::RefTo(*layer);
    return *layer;
}

void SceneManager::SwitchTo(std::unique_ptr<Scene> scene)
{
    // A factory that returns null leaves the current scene in place.
    if (!scene)
        return;
    // The new scene is complete when the factory returns; it goes on top of the old one,
    // which is destroyed only then.
    Scene* next = SceneLayer().Add(std::move(scene));
    DestoryCurrentScene();
    // Set last, because DestoryCurrentScene finds the old scene through mCurrent.
    mCurrent = engine::RefTo(*next);
}
} // namespace game
