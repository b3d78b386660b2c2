#pragma once

#include "support/TestEngine.h"

#include "engine/display/Group.h"

#include <functional>

namespace servicestest
{
// A headless engine with its own documents folder, current for the life of the object.
// The folder can be kept for a following "run" (Restart), as a new start of the program.
class TestEngine : public testsupport::TestEngine
{
  public:
    TestEngine() : testsupport::TestEngine("quillo-services") { Start(); }

    void Restart() { Start(); }
};

// Visits `o` and then every object below it, depth first in child order.
inline void Walk(const engine::DisplayObject& o,
                 const std::function<void(const engine::DisplayObject&)>& visit)
{
    visit(o);
    if (o.IsGroup())
        for (const auto& child : static_cast<const engine::Group&>(o).Children())
            Walk(*child, visit);
}
} // namespace servicestest
