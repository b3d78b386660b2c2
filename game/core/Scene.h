#pragma once

#include "engine/display/Group.h"

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace game
{
// One screen of the game: the main screen ("menu") or a match ("game"). Its factory builds it
// completely before handing it to the SceneManager, which owns it from then on (it lives in
// the scene layer of the engine's root, below every popup). Destroying it takes it off the
// screen and, through the engine, cancels every timer, tween and frame listener bound to it
// or to anything inside it; whatever a scene starts must therefore be bound to itself or to
// one of its children.
class Scene : public engine::Group
{
  public:
    // "menu" or "game": the driver dump's "scene" member.
    virtual const char* Kind() const = 0;

    // Ends the scene: OnDestroy, then RemoveSelf. Safe to call once only; the object is freed
    // at the end of the frame, so callers must not keep pointers to it past that.
    void Destroy();

    // What the driver's dump shows of this scene while it is the current one, under the
    // member named by Kind(); null for a scene with nothing to show.
    virtual nlohmann::json Dump() const { return nullptr; }

  protected:
    // Runs while the scene and its children still exist, just before they are removed.
    // Scenes release what the engine does not cancel for them here (hooks they installed in
    // other modules, for instance).
    virtual void OnDestroy() {}
};
} // namespace game
