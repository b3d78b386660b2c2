#pragma once

#include <functional>

namespace engine
{
class Engine;

// The browser's frame loop: the page's animation-frame callback runs the engine's frame step
// (the same StepTo as the window's loop) and draws only when the display tree changed, so a
// page at rest costs a poll per frame and nothing else. Nothing in it waits: main returns
// once the loop is set up, and the browser calls back.
//
// Input as on the desktop, for a touch screen first: the first finger down is the game's
// touch and further fingers are ignored until it lifts; a mouse press is a touch too, but the
// mouse events SDL or the browser make from a finger never press a second time. The page
// going hidden (visibilitychange, pagehide, freeze) is the application's suspend event, visible
// again its resume; in between, and over any long gap between frames, the engine's clock
// stands still (LoopTime).
class BrowserLoop
{
  public:
    // Starts the loop on `engine`, which must live as long as the page. `onFrameDrawn` runs
    // after every frame that was drawn.
    static void Start(Engine& engine, std::function<void()> onFrameDrawn);
    // The page's visibility, as its script reports it.
    static void SetPageVisible(bool visible);
    // Draws the next frame whole, as after lost pixels (the test compares it with the kept ones).
    static void RedrawWhole();

    // What the loop did so far, for the page's benchmarks.
    struct Stats
    {
        long long frames = 0;    // animation-frame callbacks
        long long drawn = 0;     // of them, frames that drew
        double workMs = 0;       // time spent inside the callbacks
        double screensDrawn = 0; // the areas drawn, in whole content areas (1 a whole frame)
    };
    static Stats GetStats();
};
} // namespace engine
