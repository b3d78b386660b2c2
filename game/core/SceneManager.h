#pragma once

#include "game/core/Constants.h"
#include "game/core/Scene.h"
#include "game/core/Singleton.h"

#include "engine/display/ObjectRef.h"

#include <functional>
#include <memory>

namespace game
{
// Holds exactly one current scene. A switch builds the new scene completely (for a moment
// both exist, the new one above the old), then destroys the old one, then makes the new one
// current. Every switch makes a new scene object.
//
// The scene modules plug their Create in: MenuSceneFactory sets menuFactory and
// GameSceneFactory sets gameFactory when they are loaded. Until then the menu is a
// placeholder screen and CreateGameScene does nothing but say so on stderr.
class SceneManager
{
    QUILLO_SINGLETON(SceneManager)
  public:
    using MenuFactory = std::function<std::unique_ptr<Scene>()>;
    using GameFactory = std::function<std::unique_ptr<Scene>(Difficulty difficulty)>;

    SceneManager();

    void CreateMenuScene();
    // The match waits for the assets a web page downloads after its first screen
    // (engine::DeferredAssets): the switch happens once they are in place.
    void CreateGameScene(Difficulty difficulty);
    // Runs `show` (a popup drawn from those later assets) once they are in place; it waits
    // together with a scene switch, the latest request winning.
    void ShowWhenArrived(std::function<void()> show);
    // Destroys the current scene if there is one; CurrentScene() is null from then on.
    void DestoryCurrentScene();

    // The current scene while it is in play in the current engine's tree, else nullptr (after
    // a lone DestoryCurrentScene, or with a new engine in tests).
    Scene* CurrentScene() const { return mCurrent.Get(); }

    // The group that holds the scenes: the bottom-most child of the engine's root, so every
    // popup (added to the root later) stays above every scene. Made on first use, and made
    // anew for a new engine.
    engine::Group& SceneLayer();

    MenuFactory menuFactory;
    GameFactory gameFactory;

  private:
    void SwitchTo(std::unique_ptr<Scene> scene);

    engine::ObjectRef<Scene> mCurrent;
    engine::ObjectRef<engine::Group> mLayer;
};
} // namespace game
