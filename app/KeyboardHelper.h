#pragma once

#include "game/core/Singleton.h"

#include "engine/input/Keys.h"

#include <string>

namespace app
{
// What the keys do, so that the game plays without a mouse:
//   arrows         move the board's cursor (a match with nothing over it); Left and Right
//                  turn the slides of a carousel on the top popup
//   Return, Space  press the button in the focus ring; else draw the line under the cursor
//   Escape         press an alert's last button; else the top popup's "resume" or "close"
//                  button; in a match, "pause"
//   Tab, Shift+Tab move the focus ring through the buttons that a touch could reach now
//   F11            full screen on and off
// Every press goes through the path of a touch: buttons are tapped at their centre, the
// cursor's line is pressed and released. An alert on screen keeps everything but the focus
// ring, Return/Space and Escape on it and F11 to itself.
class KeyboardHelper
{
    QUILLO_SINGLETON(KeyboardHelper)
  public:
    KeyboardHelper() = default;

    // Starts listening to the engine's keys (start-up). The listener asks for the loaded
    // helper at every key, so a subscription left in an engine that outlives this helper
    // does nothing; an engine's subscriptions end with it.
    void Init();
    // Acts on one key; returns whether it was one of the game's.
    bool OnKey(const engine::KeyEvent& event);

  private:
    // Taps the reachable button of this name, if there is one.
    bool TapButton(const std::string& name);
    int mSubscription = 0;
};
} // namespace app
