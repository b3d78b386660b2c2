#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine
{
class DisplayObject;
class Stage;
} // namespace engine

namespace app
{
// The display objects that carry a name (SetName) and are shown on screen now, scene layer
// then overlay, in draw order: a later entry is drawn above an earlier one.
std::vector<engine::DisplayObject*> NamedObjectsOnScreen(engine::Stage& stage);

// The top-most shown object of that name, or nullptr.
engine::DisplayObject* FindNamedObject(engine::Stage& stage, const std::string& name);

// {"name": [left, top, width, height]} of every name on screen (its top-most object), in
// content units rounded to 0.1.
nlohmann::json NamedObjectBounds(engine::Stage& stage);
} // namespace app
