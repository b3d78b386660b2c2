#include "app/NamedObjects.h"

#include "game/core/Helper.h"

#include "engine/display/Group.h"
#include "engine/display/Stage.h"
#include "engine/system/Engine.h"

namespace app
{
std::vector<engine::DisplayObject*> NamedObjectsOnScreen(engine::Stage& stage)
{
    // A name under a popup's or an alert's backdrop is not on screen for a tap, even while
    // the backdrop fades in at alpha 0.
    const auto& area = engine::Current().Content();
    const engine::Bounds content{0, 0, static_cast<double>(area.width), static_cast<double>(area.height)};
    return stage.Reachable(content, [](const engine::DisplayObject& object)
                           { return !object.Name().empty() && object.IsShownOnScreen(); });
}

engine::DisplayObject* FindNamedObject(engine::Stage& stage, const std::string& name)
{
    engine::DisplayObject* top = nullptr;
    for (auto* object : NamedObjectsOnScreen(stage))
        if (object->Name() == name)
            top = object;
    return top;
}

nlohmann::json NamedObjectBounds(engine::Stage& stage)
{
    nlohmann::json bounds = nlohmann::json::object();
    for (auto* object : NamedObjectsOnScreen(stage))
    {
        const engine::Bounds b = object->ContentBounds();
        auto r = [](double v) { return game::Helper::Round(v, 1); };
        bounds[object->Name()] = {r(b.left), r(b.top), r(b.width), r(b.height)};
    }
    return bounds;
}
} // namespace app
