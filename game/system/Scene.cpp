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
    const uint64_t id = Id();
    DriverHooks::Get().members[name] = [id, member = std::move(member)]() -> nlohmann::json
    {
        if (!SceneManager::IsLoaded())
            return nullptr;
        const Scene* current = SceneManager::Get().CurrentScene();
        if (!current || current->Id() != id)
            return nullptr;
        return member();
    };
}
} // namespace game
