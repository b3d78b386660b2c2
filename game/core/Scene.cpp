/*
 * Ends a scene, doing nothing when it is already removed.
 */
#include "game/core/Scene.h"

namespace game
{
void Scene::Destroy()
{
    if (IsRemoved())
        return;
    OnDestroy();
    RemoveSelf();
}
} // namespace game
