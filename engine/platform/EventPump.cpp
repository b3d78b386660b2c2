#include "engine/platform/EventPump.h"

#include "engine/platform/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace engine
{
namespace
{
constexpr int MOUSE_TOUCH_ID = 1;
constexpr char WAKE = 'w', STOP = 's';
} // namespace

EventPump::EventPump(SDL_Window* window, SDL_Renderer* renderer, Sink sink)
    : mWindow(window), mRenderer(renderer), mSink(std::move(sink))
{
    int fds[2];
    mWakeEvent = SDL_RegisterEvents(1);
    if (mWakeEvent == static_cast<uint32_t>(-1) || pipe2(fds, O_CLOEXEC) != 0)
        return;
    mWakeRead = fds[0];
    mWakeWrite = fds[1];
    const uint32_t type = mWakeEvent;
    mWaker = std::thread(
        [fd = fds[0], type]
        {
            for (;;)
            {
                char c = 0;
                const ssize_t n = read(fd, &c, 1);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0 || c == STOP)
                    return;
                SDL_Event ev{};
                ev.type = type;
                SDL_PushEvent(&ev);
            }
        });
}

EventPump::~EventPump()
{
    const int fd = mWakeWrite.exchange(-1);
    if (fd >= 0)
    {
        const char c = STOP;
        while (write(fd, &c, 1) < 0 && errno == EINTR)
        {
        }
    }
    if (mWaker.joinable())
        mWaker.join();
    if (fd >= 0)
        close(fd);
    if (mWakeRead >= 0)
        close(mWakeRead);
}

void EventPump::Wake()
{
    const int fd = mWakeWrite.load();
    if (fd < 0)
        return;
    const char c = WAKE;
    // A full pipe already holds a wake-up; nothing is lost by dropping this one.
    const ssize_t written = write(fd, &c, 1);
    (void)written;
}

EventPump::Result EventPump::Pump(double ms)
{
    Result result;
    SDL_Event ev;
    // A timeout is rounded up: waking a little late costs nothing, waking early only to sleep
    // again costs a wake-up.
    bool have = ms <= 0 ? SDL_PollEvent(&ev) != 0
                        : SDL_WaitEventTimeout(&ev, static_cast<int>(std::ceil(std::min(ms, 1e9)))) != 0;
    for (; have; have = SDL_PollEvent(&ev))
    {
        result.any = true;
        Handle(&ev, result);
        if (result.closed)
            break;
    }
    return result;
}

int EventPump::FingerId(int64_t sdlId)
{
    auto it = mFingerIds.find(sdlId);
    if (it == mFingerIds.end())
        it = mFingerIds.emplace(sdlId, mNextFingerId++).first;
    return it->second;
}

void EventPump::Handle(const void* event, Result& result)
{
    const SDL_Event& ev = *static_cast<const SDL_Event*>(event);
    result.redraw = result.redraw || NeedsRedraw(ev);
    if (ev.type == mWakeEvent && mWakeEvent != 0)
    {
        result.woken = true;
        return;
    }
    switch (ev.type)
    {
    case SDL_QUIT:
        // A closed window is a program that goes to the background and is then ended: what
        // the program writes when it leaves the screen must not be lost because the player
        // closed the window instead of minimising it.
        if (!mSuspended)
            mSink.app(AppEvent::Suspend);
        mSink.app(AppEvent::Exit);
        result.closed = true;
        break;
    case SDL_WINDOWEVENT:
        // Minimised or in the background, the application is suspended; a window that loses
        // its focus sends both, and only the first counts.
        if ((ev.window.event == SDL_WINDOWEVENT_MINIMIZED || ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) &&
            !mSuspended)
        {
            mSuspended = true;
            mSink.app(AppEvent::Suspend);
        }
        else if ((ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                  ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) &&
                 mSuspended)
        {
            mSuspended = false;
            mSink.app(AppEvent::Resume);
        }
        else if (ev.window.event == SDL_WINDOWEVENT_LEAVE)
            mSink.pointer(std::nullopt);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        mSink.key(KeyEventOf(ev));
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also send synthetic mouse events; the finger events carry them.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
            break;
        mMouseDown = true;
        mSink.touch(Phase::Began, ev.button.x, ev.button.y, MOUSE_TOUCH_ID);
        break;
    case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID)
            mSink.pointer(Point{static_cast<double>(ev.motion.x), static_cast<double>(ev.motion.y)});
        if (ev.motion.which == SDL_TOUCH_MOUSEID || !mMouseDown || !(ev.motion.state & SDL_BUTTON_LMASK))
            break;
        mSink.touch(Phase::Moved, ev.motion.x, ev.motion.y, MOUSE_TOUCH_ID);
        break;
    case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mMouseDown)
            break;
        mMouseDown = false;
        mSink.touch(Phase::Ended, ev.button.x, ev.button.y, MOUSE_TOUCH_ID);
        break;
    case SDL_FINGERDOWN:
    {
        const auto [x, y] = FingerToContent(mWindow, mRenderer, ev.tfinger.x, ev.tfinger.y);
        mSink.touch(Phase::Began, x, y, FingerId(ev.tfinger.fingerId));
        break;
    }
    case SDL_FINGERMOTION:
    {
        if (!mFingerIds.count(ev.tfinger.fingerId))
            break;
        const auto [x, y] = FingerToContent(mWindow, mRenderer, ev.tfinger.x, ev.tfinger.y);
        mSink.touch(Phase::Moved, x, y, FingerId(ev.tfinger.fingerId));
        break;
    }
    case SDL_FINGERUP:
    {
        if (!mFingerIds.count(ev.tfinger.fingerId))
            break;
        const auto [x, y] = FingerToContent(mWindow, mRenderer, ev.tfinger.x, ev.tfinger.y);
        mSink.touch(Phase::Ended, x, y, FingerId(ev.tfinger.fingerId));
        mFingerIds.erase(ev.tfinger.fingerId);
        break;
    }
    default:
        break;
    }
}
} // namespace engine
