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
// then overlay, in draw order: a later entry is drawn above an earlier one. Objects drawn
// below a full-screen touch taker (a popup's or an alert's backdrop) are left out: no touch
// can reach them, so they are not buttons on screen for tap-button and the dump.
std::vector<engine::DisplayObject*> NamedObjectsOnScreen(engine::Stage& stage);

// The top-most shown object of that name, or nullptr.
engine::DisplayObject* FindNamedObject(engine::Stage& stage, const std::string& name);

// {"name": [left, top, width, height]} of every name on screen (its top-most object), in
// content units rounded to 0.1.
nlohmann::json NamedObjectBounds(engine::Stage& stage);
} // namespace app
