#pragma once

#include <functional>

namespace engine
{
class DisplayObject;

enum class Phase
{
    Began,
    Moved,
    Ended,
    Cancelled,
};

struct TouchEvent
{
    Phase phase = Phase::Began;
    double x = 0, y = 0;             // content units
    double xStart = 0, yStart = 0;   // where the touch began
    int id = 0;                      // one id per finger / mouse button press
    DisplayObject* target = nullptr; // the object whose handler is being called
};

// Returns true when the handler took the phase; false lets it pass to the object below.
using TouchHandler = std::function<bool(const TouchEvent&)>;
} // namespace engine
