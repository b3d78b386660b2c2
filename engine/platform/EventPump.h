#pragma once

#include "engine/core/Geometry.h"
#include "engine/input/Keys.h"
#include "engine/input/Touch.h"
#include "engine/platform/Platform.h"

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <thread>

struct SDL_Window;
struct SDL_Renderer;

namespace engine
{
// The desktop's side of input: waits for the window system's events and turns them into what
// the engine takes (touches and the pointer in content units, keys, the application's suspend,
// resume and exit). Mouse and finger events become touches; minimising the window or leaving
// it for another one suspends the application, coming back resumes it.
class EventPump
{
  public:
    struct Sink
    {
        std::function<void(Phase, double x, double y, int touchId)> touch;
        std::function<void(KeyEvent)> key;
        std::function<void(std::optional<Point>)> pointer;
        std::function<void(AppEvent)> app;
    };
    struct Result
    {
        bool any = false;    // at least one event came
        bool redraw = false; // the window's pixels must be drawn again (exposed, resized)
        bool closed = false; // the window was closed: suspend (if not already) and exit were sent
        bool woken = false;  // Wake() was called
    };

    // `renderer` maps finger positions (fractions of the window) to content units.
    EventPump(SDL_Window* window, SDL_Renderer* renderer, Sink sink);
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Waits up to `ms` for the first event (not at all when `ms` is 0 or less), then takes
    // every event queued behind it.
    Result Pump(double ms);
    // Ends a wait in Pump from any thread, also from a signal handler.
    void Wake();

  private:
    void Handle(const void* event, Result& result);
    int FingerId(int64_t sdlId);

    SDL_Window* mWindow;
    SDL_Renderer* mRenderer;
    Sink mSink;
    std::map<int64_t, int> mFingerIds;
    int mNextFingerId = 2;
    bool mMouseDown = false;
    bool mSuspended = false;
    // Wake() writes a byte here; a thread of its own turns it into an event, which ends the
    // wait (writing to a pipe is safe in a signal handler, posting an event is not).
    int mWakeRead = -1;
    std::atomic<int> mWakeWrite{-1};
    uint32_t mWakeEvent = 0;
    std::thread mWaker;
};
} // namespace engine
