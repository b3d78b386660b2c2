#include "app/DriverHooks.h"

#include "app/BoardAdapter.h"

#include "game/core/SceneManager.h"
#include "game/media/SoundFactory.h"
#include "game/popups/BasePopupFactory.h"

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
    // The match's member is the board adapter's reading of the board, its view and the scene.
    members["game"] = [] { return BoardAdapter::Dump(); };
    members["popups"] = []
    {
        return game::BasePopupFactory::IsLoaded() ? game::BasePopupFactory::Get().DumpPopups()
                                                  : nlohmann::json(nullptr);
    };
    members["music"] = []
    { return game::SoundFactory::IsLoaded() ? game::SoundFactory::Get().DumpMusic() : nlohmann::json(); };

    lineCenter = &BoardAdapter::LineCenter;
    position = &BoardAdapter::ApplyPosition;
    turnComputer = &BoardAdapter::PassTurnToComputer;
}
} // namespace app
