#include "engine/system/web/BrowserLoop.h"

#include "engine/core/LoopTime.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/system/Engine.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace engine
{
namespace
{
constexpr int MOUSE_TOUCH_ID = 1;
constexpr int FINGER_TOUCH_ID = 2;
// A browser that makes compatibility mouse events from a tap sends them just after the
// finger lifts; a mouse press this soon after a finger is taken for one of them.
constexpr double MOUSE_AFTER_FINGER_MS = 800;
// The animation frame comes about every 16.7 ms; a step due within this much of the callback
// runs in it rather than a whole frame later.
constexpr double STEP_SLACK_MS = 2;
// A visible page gets an animation frame about every 16.7 ms, or a few a second when the
// browser is busy; a longer gap is a page that was frozen or hidden without telling, and
// counts no more than this.
constexpr double LONGEST_FRAME_MS = 500;

struct LoopState
{
    Engine* engine = nullptr;
    std::function<void()> onFrameDrawn;
    LoopTime time{LONGEST_FRAME_MS};
    bool redraw = true;
    bool suspended = false;
    bool mouseDown = false;
    std::optional<SDL_FingerID> finger; // the finger that is the game's touch
    double touchX = -1, touchY = -1;    // where the last touch began, in content units
    double fingerSeenMs = -1e9;         // real ms of the last finger event
    BrowserLoop::Stats stats;
};

LoopState gLoop;

// Finger positions are fractions of the canvas, mapped to content units as the mouse's are.
std::pair<double, double> FingerPoint(const SDL_TouchFingerEvent& f)
{
    SDL_Window* window = gLoop.engine->Window();
    return FingerToContent(window, window ? SDL_GetRenderer(window) : nullptr, f.x, f.y);
}

bool MouseFromFinger(uint32_t which, double now)
{
    return which == SDL_TOUCH_MOUSEID || gLoop.finger || now - gLoop.fingerSeenMs < MOUSE_AFTER_FINGER_MS;
}

// Returns whether the event asks for a step now.
bool Translate(const SDL_Event& ev, double now)
{
    Engine& engine = *gLoop.engine;
    gLoop.redraw = gLoop.redraw || NeedsRedraw(ev);
    switch (ev.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        engine.QueueKey(KeyEventOf(ev));
        return true;
    case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button != SDL_BUTTON_LEFT || MouseFromFinger(ev.button.which, now))
            return false;
        gLoop.mouseDown = true;
        gLoop.touchX = ev.button.x;
        gLoop.touchY = ev.button.y;
        engine.QueueTouch(Phase::Began, ev.button.x, ev.button.y, MOUSE_TOUCH_ID);
        return true;
    case SDL_MOUSEMOTION:
        if (MouseFromFinger(ev.motion.which, now))
            return false;
        engine.QueuePointer(Point{static_cast<double>(ev.motion.x), static_cast<double>(ev.motion.y)});
        if (gLoop.mouseDown && (ev.motion.state & SDL_BUTTON_LMASK))
            engine.QueueTouch(Phase::Moved, ev.motion.x, ev.motion.y, MOUSE_TOUCH_ID);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.button != SDL_BUTTON_LEFT || !gLoop.mouseDown || ev.button.which == SDL_TOUCH_MOUSEID)
            return false;
        gLoop.mouseDown = false;
        engine.QueueTouch(Phase::Ended, ev.button.x, ev.button.y, MOUSE_TOUCH_ID);
        return true;
    case SDL_FINGERDOWN:
    {
        gLoop.fingerSeenMs = now;
        // One touch at a time: a second finger, or a finger while the mouse is pressed, is
        // not the game's.
        if (gLoop.finger || gLoop.mouseDown)
            return false;
        gLoop.finger = ev.tfinger.fingerId;
        const auto [x, y] = FingerPoint(ev.tfinger);
        gLoop.touchX = x;
        gLoop.touchY = y;
        engine.QueuePointer(std::nullopt);
        engine.QueueTouch(Phase::Began, x, y, FINGER_TOUCH_ID);
        return true;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    {
        gLoop.fingerSeenMs = now;
        if (!gLoop.finger || *gLoop.finger != ev.tfinger.fingerId)
            return false;
        const auto [x, y] = FingerPoint(ev.tfinger);
        const bool up = ev.type == SDL_FINGERUP;
        engine.QueueTouch(up ? Phase::Ended : Phase::Moved, x, y, FINGER_TOUCH_ID);
        if (up)
            gLoop.finger.reset();
        return true;
    }
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_LEAVE)
        {
            engine.QueuePointer(std::nullopt);
            return true;
        }
        return gLoop.redraw;
    default:
        return false;
    }
}

void Frame()
{
    Engine& engine = *gLoop.engine;
    const double now = emscripten_get_now();
    gLoop.time.Turn(now);
    bool wanted = false;
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        wanted = Translate(ev, now) || wanted;
    // The engine's clock moves by the real time since the previous step, less the time the
    // page was hidden or frozen (LoopTime). A step is due for queued input, for anything that
    // runs every frame (IdleMs 0) and when a timer comes due.
    if (wanted || gLoop.time.CountedMs() + STEP_SLACK_MS >= engine.IdleMs())
    {
        const LoopTime::Span span = gLoop.time.Take();
        engine.GetClock().LeaveOut(span.awayMs);
        engine.StepTo(engine.GetClock().NowMs() + span.countedMs);
    }
    // A hidden page gets no frames from a browser at all; one that still calls (a test's
    // pretended visibility) steps as a minimised window does, without drawing.
    FrameReport report;
    if (!gLoop.suspended)
        report = engine.Draw(gLoop.redraw);
    const bool drew = report.drawn;
    const double whole = double(engine.Content().width) * engine.Content().height;
    for (const Bounds& area : report.areas)
        gLoop.stats.screensDrawn += whole > 0 ? area.width * area.height / whole : 0;
    if (drew)
    {
        gLoop.redraw = false;
        if (gLoop.onFrameDrawn)
            gLoop.onFrameDrawn();
    }
    ++gLoop.stats.frames;
    gLoop.stats.drawn += drew ? 1 : 0;
    gLoop.stats.workMs += emscripten_get_now() - now;
}
} // namespace

void BrowserLoop::Start(Engine& engine, std::function<void()> onFrameDrawn)
{
    gLoop.engine = &engine;
    gLoop.onFrameDrawn = std::move(onFrameDrawn);
    gLoop.time.Start(emscripten_get_now());
    // 0 frames a second: the browser's animation frames. The call returns (no simulated
    // infinite loop), and main with it.
    emscripten_set_main_loop(&Frame, 0, 0);
}

void BrowserLoop::RedrawWhole()
{
    gLoop.redraw = true;
}

BrowserLoop::Stats BrowserLoop::GetStats()
{
    return gLoop.stats;
}

void BrowserLoop::SetPageVisible(bool visible)
{
    if (!gLoop.engine || visible != gLoop.suspended)
        return;
    gLoop.suspended = !visible;
    // From here to the page's return no time passes for the game.
    if (visible)
        gLoop.time.Resume(emscripten_get_now());
    else
        gLoop.time.Suspend(emscripten_get_now());
    if (!visible)
    {
        // A hidden page gets no more frames (and may be closed): the suspend runs now, and
        // what it wrote goes to the browser's storage before this returns to the page.
        gLoop.engine->GetAppEvents().Emit(AppEvent::Suspend);
        BrowserStorage::FlushNow();
        return;
    }
    gLoop.engine->GetAppEvents().Emit(AppEvent::Resume);
    gLoop.redraw = true;
}
} // namespace engine

extern "C"
{
    EMSCRIPTEN_KEEPALIVE void quillomat_page_visible(int visible)
    {
        engine::BrowserLoop::SetPageVisible(visible != 0);
    }

    // Where the last touch (a finger or the mouse) began, in content units: x, then y (the
    // page's test contract; -1 before any).
    EMSCRIPTEN_KEEPALIVE double quillomat_last_touch(int coordinate)
    {
        return coordinate == 0 ? engine::gLoop.touchX : engine::gLoop.touchY;
    }
}
