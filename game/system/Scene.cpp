/*
 * Ends a scene at most once, and publishes scene values to the driver that read as null unless
 * their scene is current.
 */
#include "game/system/Scene.h"

#include "game/system/DriverHooks.h"
#include "game/system/SceneManager.h"

namespace game
{
void Scene::Destroy()
{
    if (IsRemoved())
        return;
    OnDestroy();
    RemoveSelf();
}

void Scene::RegisterDumpMember(const std::string& name, std::function<nlohmann::json()> member)
{
    // A later registration under the same name replaces this one.
    DriverHooks::Get().members[name] = [self = engine::RefTo(*this), member = std::move(member)]() -> nlohmann::json
    {
        const Scene* scene = self.Get();
        if (!scene || !SceneManager::IsLoaded() || SceneManager::Get().CurrentScene() != scene)
            return nullptr;
        return member();
    };
}
} // namespace game
