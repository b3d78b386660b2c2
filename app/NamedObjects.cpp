#include "app/NamedObjects.h"

#include "game/system/Helper.h"

#include "engine/core/Engine.h"
#include "engine/display/Group.h"
#include "engine/display/Stage.h"

namespace app
{
namespace
{
// A full-screen object that takes touches whether it is seen or not: a popup's or an alert's
// backdrop. Nothing drawn before it can be touched while it is there (during its fade-in at
// alpha 0 and its fade-out as well), so a name beneath it is not on screen for a tap.
bool TakesEveryTouch(const engine::DisplayObject& object, const engine::Bounds& content)
{
    if (!object.IsHitTestable() || !object.GetTouchHandler())
        return false;
    const engine::Bounds b = object.ContentBounds();
    constexpr double SLACK = 0.5;
    return b.left <= content.left + SLACK && b.top <= content.top + SLACK &&
           b.left + b.width >= content.left + content.width - SLACK &&
           b.top + b.height >= content.top + content.height - SLACK;
}

void Collect(engine::DisplayObject* object, const engine::Bounds& content,
             std::vector<engine::DisplayObject*>& out)
{
    if (object->IsRemoved())
        return;
    if (TakesEveryTouch(*object, content))
        out.clear();
    // A hidden object hides its whole subtree, so there is nothing below it to find.
    if (!object->IsVisible() || object->Alpha() <= 0)
        return;
    if (!object->Name().empty() && object->IsShownOnScreen())
        out.push_back(object);
    if (object->IsGroup())
        for (const auto& child : static_cast<engine::Group*>(object)->Children())
            Collect(child.get(), content, out);
}
} // namespace

std::vector<engine::DisplayObject*> NamedObjectsOnScreen(engine::Stage& stage)
{
    std::vector<engine::DisplayObject*> found;
    const auto& area = engine::Current().Content();
    const engine::Bounds content{0, 0, static_cast<double>(area.width), static_cast<double>(area.height)};
    Collect(&stage.Root(), content, found);
    Collect(&stage.Overlay(), content, found);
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
