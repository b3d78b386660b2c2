#include "app/NamedObjects.h"

#include "game/system/Helper.h"

#include "engine/display/Group.h"
#include "engine/display/Stage.h"

namespace app
{
namespace
{
void Collect(engine::DisplayObject* object, std::vector<engine::DisplayObject*>& out)
{
    // A hidden object hides its whole subtree, so there is nothing below it to find.
    if (object->IsRemoved() || !object->IsVisible() || object->Alpha() <= 0)
        return;
    if (!object->Name().empty() && object->IsShownOnScreen())
        out.push_back(object);
    if (object->IsGroup())
        for (const auto& child : static_cast<engine::Group*>(object)->Children())
            Collect(child.get(), out);
}
} // namespace

std::vector<engine::DisplayObject*> NamedObjectsOnScreen(engine::Stage& stage)
{
    std::vector<engine::DisplayObject*> found;
    Collect(&stage.Root(), found);
    Collect(&stage.Overlay(), found);
    return found;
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
