#pragma once

#include "engine/anim/Timers.h"
#include "engine/anim/Tweens.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Clock.h"
#include "engine/core/ContentArea.h"
#include "engine/core/Result.h"
#include "engine/core/Runtime.h"
#include "engine/display/Stage.h"
#include "engine/input/Keys.h"
#include "engine/input/Touch.h"
#include "engine/platform/EngineConfig.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Alerts.h"
#include "engine/ui/FocusRing.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine
{
class EventPump;

// How many live things the engine holds; tests use it to show that a removed scene left
// nothing running.
struct EngineStats
{
    size_t displayObjects = 0;
    size_t timers = 0;
    size_t tweens = 0;
    size_t frameListeners = 0;
};

// The engine is one object that the program owns. Everything reaches it through Current()
// (engine/core/Runtime.h), which main (or a test) sets. One frame step runs, in this order:
// queued input, frame listeners, timers, tweens, the mixer, deferred removals; then (in the
// window) drawing.
class Engine final : public Runtime
{
  public:
    // Makes an engine. A headless one always starts; a window one fails, with SDL's reason,
    // when SDL or its window cannot start. Nothing is left running after a failure.
    static Result<std::unique_ptr<Engine>> Create(const EngineConfig& config);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& Config() const { return mConfig; }
    bool IsHeadless() const { return mConfig.headless; }
    const ContentArea& Content() const override { return mContent; }

    Stage& GetStage() override { return *mStage; }
    Group& Root() override { return mStage->Root(); }
    Clock& GetClock() override { return mClock; }
    Random& GetRandom() override { return mRandom; }
    Timers& GetTimers() override { return mTimers; }
    FrameListeners& GetFrameListeners() override { return mFrameListeners; }
    Tweens& GetTweens() override { return mTweens; }
    Mixer& GetMixer() override { return *mMixer; }
    Alerts& GetAlerts() override { return *mAlerts; }
    Files& GetFiles() override { return mFiles; }
    Device& GetDevice() override { return mDevice; }
    AppEvents& GetAppEvents() override { return mAppEvents; }
    Journal& GetJournal() override { return mJournal; }
    Fonts& GetFonts() override { return mFonts; }
    Keys& GetKeys() override { return mKeys; }
    FocusRing& GetFocusRing() override { return *mFocusRing; }

    // Queues a touch phase at content coordinates; it is dispatched at the next step.
    void QueueTouch(Phase phase, double x, double y, int touchId = 1) override;
    // Queues a key press or release; it goes to the key listeners at the next step, after
    // the queued touches.
    void QueueKey(KeyEvent event);
    // Queues where the mouse is over the content (content units) without a press, or none
    // when it left the window; the position is taken at the next step.
    void QueuePointer(std::optional<Point> position);
    // The mouse position over the content as of the last step, or none.
    const std::optional<Point>& PointerPosition() const override { return mPointer; }
    // Full screen in the window (the desktop's resolution, letterboxed); headless only the
    // flag changes.
    void SetFullscreen(bool fullscreen) override;
    bool IsFullscreen() const override { return mFullscreen; }
    // Advances the clock to `nowMs` and runs one frame step at that time.
    void StepTo(double nowMs);
    // Headless: advance by `ms`, frame by frame at 60 frames a second (frame k at
    // k * 1000/60 ms since start).
    void Advance(double ms);
    // Frame index of the last step (0 before any).
    int64_t FrameCount() const { return mFrames; }
    // The time of headless frame k, in ms since the start: always computed from the count,
    // so every caller lands on the same grid.
    static double FrameTime(int64_t k);
    // Headless: Advance checks this before each frame and returns early once it answers
    // true (a stop signal arrived). Empty by default.
    void SetInterrupt(std::function<bool()> interrupted) { mInterrupted = std::move(interrupted); }
    // Window only: frames drawn and presented by RunWindowLoop so far.
    int64_t FramesDrawn() const { return mFramesDrawn; }

    // Renders the current display tree at the device's screen size and writes a PNG.
    // Headless this uses SDL's offscreen video driver.
    Status Screenshot(const std::filesystem::path& file);

    // One frame of a real-time loop, with its input already queued: the frame step at
    // `nowMs`, then Draw. The desktop's loop below and a browser's animation-frame callback
    // both run frames through this.
    FrameReport Frame(double nowMs);
    // Window only: draws what changed since the frame on screen (`whole`: everything, the
    // window lost its pixels), nothing when nothing changed or the window is hidden.
    FrameReport Draw(bool whole);

    // Window only: runs the real-time loop until the window is closed. It sleeps in the
    // platform's event pump until the next frame is due (see IdleMs) or an event comes, and
    // runs at most 60 frames a second. Mouse and finger events become touches;
    // minimise/restore become the application's suspend/resume events.
    void RunWindowLoop();
    // The game window (null headless, also after a screenshot's offscreen renderer was made).
    SDL_Window* Window() const;
    // Ends RunWindowLoop at once (ending its rest), as closing the window does (the
    // application's exit event, then the loop returns). Safe to call from a signal handler.
    void RequestQuit();
    // How long (ms of the engine clock) the next frame step can wait and still do all the
    // work there is: 0 while anything runs every frame (a tween, a frame listener, a queued
    // touch, key or pointer move), the time until the next timer is due, infinity when nothing is scheduled.
    // Input and window events come on top of this. The window loop rests for that long.
    double IdleMs() const;

    // Called by DisplayObject when it is removed: cancels what is bound to it.
    void OnObjectRemoved(uint64_t objectId) override;
    void OnObjectCreated() override { ++mLiveObjects; }
    void OnObjectDestroyed() override
    {
        if (mLiveObjects > 0)
            --mLiveObjects;
    }
    EngineStats Stats() const;

    // Diagnostic console line: journal ["console", text]; also printed to stderr in a verbose
    // window.
    void Console(const std::string& text) override;

  private:
    explicit Engine(const EngineConfig& config);
    // Starts what can fail to start: SDL, the mixer and the window. On failure the
    // destructor undoes what was started.
    Status Open();

    EngineConfig mConfig;
    ContentArea mContent;
    Clock mClock;
    Random mRandom;
    Files mFiles;
    Device mDevice;
    AppEvents mAppEvents;
    Journal mJournal;
    Fonts mFonts;
    Timers mTimers;
    FrameListeners mFrameListeners;
    Tweens mTweens;
    std::unique_ptr<Stage> mStage;
    std::unique_ptr<Mixer> mMixer;
    std::unique_ptr<Alerts> mAlerts;
    std::unique_ptr<Renderer> mRenderer;
    Keys mKeys;
    std::unique_ptr<FocusRing> mFocusRing;
    std::deque<KeyEvent> mKeyQueue;
    std::optional<std::optional<Point>> mQueuedPointer;
    std::optional<Point> mPointer;
    bool mFullscreen = false;
    struct QueuedTouch
    {
        Phase phase;
        double x, y;
        int id;
    };
    std::deque<QueuedTouch> mTouchQueue;
    int64_t mFrames = 0;
    std::function<bool()> mInterrupted;
    int64_t mFramesDrawn = 0;
    size_t mLiveObjects = 0;
    uint32_t mSdlSubsystems = 0; // what this engine passed to SDL_Init, quit again at the end
    std::atomic<bool> mQuitRequested = false;
    std::atomic<EventPump*> mPump = nullptr; // while RunWindowLoop runs
    uint64_t mDrawnRevision = 0;

    // Sets the clock and everything that counts from it.
    void SetTime(double nowMs);
    void SetWindowIcon();
    // Removes every display object while the stage still exists (destructors may bury more).
    void ClearStage();
};
} // namespace engine
