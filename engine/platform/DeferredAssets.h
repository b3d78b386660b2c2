#pragma once

#include <functional>
#include <string>

namespace engine
{
// The part of the asset tree that may come after the program has started. A desktop build
// has its whole tree from the start and never waits. A platform that downloads its first
// screen's files first and the rest later (the web page, engine/platform/web/BrowserAssets)
// calls Expect before the engine starts and MarkArrived once the rest is in place.
//
// Code about to build something from the later files asks WhenArrived: the call runs at once
// when they are there, else on their arrival. A screen the player asked for waits in sight
// (the platform shows that it waits: the wait listener); work the player does not wait for
// (loading sounds) waits quietly. One call waits per key: a second call with the same key
// replaces the first, so a button pressed twice while waiting acts once.
class DeferredAssets
{
  public:
    enum class Wait
    {
        Shown, // the player waits for it
        Quiet, // nobody waits for it
    };

    // The later files are on their way: WhenArrived waits from now on until MarkArrived.
    static void Expect();
    // The later files are in place: runs the waiting calls, oldest first, and tells the wait
    // listener that nothing waits any longer.
    static void MarkArrived();
    static bool Arrived();

    static void WhenArrived(const std::string& key, Wait wait, std::function<void()> call);
    // Whether a call the player waits for is waiting.
    static bool Waiting();

    // Told true when a first shown call starts to wait and false when the waiting ends.
    static void SetWaitListener(std::function<void(bool waiting)> listener);

    // Back to a whole tree with nothing waiting and no listener (tests).
    static void Reset();
};
} // namespace engine
