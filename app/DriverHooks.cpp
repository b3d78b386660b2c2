#include "app/DriverHooks.h"

#include "game/popups/BasePopupFactory.h"
#include "game/scenes/GameScene.h"
#include "game/core/SceneManager.h"
#include "game/media/SoundFactory.h"

namespace app
{
namespace
{
const game::Scene* CurrentScene()
{
    return game::SceneManager::IsLoaded() ? game::SceneManager::Get().CurrentScene() : nullptr;
}

// The current scene's own dump, under the member named by its kind.
nlohmann::json SceneDump(const char* kind)
{
    const game::Scene* scene = CurrentScene();
    if (!scene || std::string(scene->Kind()) != kind)
        return nullptr;
    return scene->Dump();
}
} // namespace

DriverHooks& DriverHooks::Get()
{
    static DriverHooks hooks = []
    {
        DriverHooks made;
        made.Reset();
        return made;
    }();
    return hooks;
}

void DriverHooks::Reset()
{
    // Every entry looks the modules up when it runs: tests and in-process runs load them
    // anew, and the scenes come and go.
    members.clear();
    members["scene"] = []() -> nlohmann::json
    {
        const game::Scene* scene = CurrentScene();
        return scene ? nlohmann::json(scene->Kind()) : nlohmann::json(nullptr);
    };
    members["menu"] = [] { return SceneDump("menu"); };
    members["game"] = [] { return SceneDump("game"); };
    members["popups"] = []
    { return game::BasePopupFactory::IsLoaded() ? game::BasePopupFactory::Get().DumpPopups() : nlohmann::json(nullptr); };
    members["music"] = []
    { return game::SoundFactory::IsLoaded() ? game::SoundFactory::Get().DumpMusic() : nlohmann::json(); };

    lineCenter = [](int moveId) -> engine::Result<std::pair<double, double>>
    {
        game::GameScene* scene = game::GameScene::Current();
        if (!scene)
            return engine::Error{"no match on screen"};
        if (const auto centre = scene->LineCenter(moveId))
            return *centre;
        return engine::Error{"no line " + std::to_string(moveId) + " on screen"};
    };
    position = [](const std::string& lines, const std::string& boxes) -> engine::Status
    {
        if (game::GameScene* scene = game::GameScene::Current())
            return scene->ApplyPosition(lines, boxes);
        return engine::Error{"no match on screen"};
    };
    turnComputer = []() -> engine::Status
    {
        if (game::GameScene* scene = game::GameScene::Current())
            return scene->PassTurnToComputer();
        return engine::Error{"no match on screen"};
    };
}
} // namespace app
