#include "engine/system/Engine.h"

#include "engine/audio/HeadlessMixer.h"
#include "engine/audio/SdlMixer.h"
#include "engine/core/LoopTime.h"
#include "engine/platform/EventPump.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <time.h>

namespace engine
{
namespace
{
constexpr int FRAMES_PER_SECOND = 60;
// Frame k of a headless run is at k * 1000 / 60 ms. Advance(ms) adds ms to a clock that is a
// float sum, so a target that should land on a frame can fall a hair short of it; frames
// within this slack of the target still run.
constexpr double FRAME_SLACK_MS = 1e-6;

// The window loop wakes at least this often (ms) with nothing to do. RequestQuit ends its
// wait at once; this bounds how late a quit that comes another way (SDL's own handling of a
// stop signal taken by another thread) is seen.
constexpr double MAX_REST_MS = 1000;
// How late past its rest the loop may wake on a loaded machine; a longer gap between two
// turns is time the program did not run at all (the computer asleep, the process stopped).
constexpr double LATE_WAKE_MS = 1000;

// A real clock that also runs while the computer sleeps (where there is one), so that the
// time asleep shows as a gap the loop leaves out of the engine's clock and adds to the
// calendar's.
double RealMs()
{
#ifdef CLOCK_BOOTTIME
    timespec t{};
    if (clock_gettime(CLOCK_BOOTTIME, &t) == 0)
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
#endif
    static const double perMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    return static_cast<double>(SDL_GetPerformanceCounter()) / perMs;
}

// Makes `engine` current for the lifetime of the guard. Display objects report to the current
// engine when they are made and destroyed; the stage's own groups must count in the engine
// that owns them even when another engine (or none) is current.
class CurrentGuard
{
  public:
    explicit CurrentGuard(Runtime* engine) : mPrevious(HasCurrent() ? &Current() : nullptr)
    {
        SetCurrent(engine);
    }
    ~CurrentGuard() { SetCurrent(mPrevious); }
    CurrentGuard(const CurrentGuard&) = delete;
    CurrentGuard& operator=(const CurrentGuard&) = delete;
    Runtime* Previous() const { return mPrevious; }
    void SetPrevious(Runtime* e) { mPrevious = e; }

  private:
    Runtime* mPrevious;
};
} // namespace

double Engine::FrameTime(int64_t k)
{
    return static_cast<double>(k) * 1000.0 / FRAMES_PER_SECOND;
}

Engine::Engine(const EngineConfig& config)
    : mConfig(config), mContent(ContentArea::ForScreen(config.screenWidth, config.screenHeight)),
      mClock(config.startEpochSeconds), mRandom(config.seed), mFiles(config.documentsDir, config.assetDir),
      mDevice(config.model, config.platform, config.screenWidth, config.screenHeight, config.store,
              config.headless)
{
    if (config.startLocal)
        mClock.SetStartLocal(*config.startLocal);
    mDevice.SetJournal(&mJournal);
}

Result<std::unique_ptr<Engine>> Engine::Create(const EngineConfig& config)
{
    std::unique_ptr<Engine> engine(new Engine(config));
    if (Status opened = engine->Open(); !opened)
        return opened.Failure();
    return engine;
}

Status Engine::Open()
{
    const EngineConfig& config = mConfig;
    const std::filesystem::path fonts = mFiles.Asset("fonts/fonts.json");
    std::error_code ec;
    if (std::filesystem::is_regular_file(fonts, ec))
        if (const Status registered = mFonts.RegisterFromFile(fonts); !registered)
            std::cerr << "engine: " << registered.Message() << "\n";

    if (!config.headless)
    {
        if (!config.verbose)
            QuietAudioBackends();
        const uint32_t wanted = SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS;
        if (SDL_Init(wanted) != 0)
        {
            // Audio alone may be missing (no sound card); the window needs video and events.
            if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
                return Error{std::string("cannot start SDL: ") + SDL_GetError()};
            mSdlSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
        }
        else
            mSdlSubsystems = wanted;
    }

    {
        CurrentGuard guard(this);
        mStage = std::make_unique<Stage>();
        mAlerts = std::make_unique<Alerts>();
        mFocusRing = std::make_unique<FocusRing>(*mStage);
    }

    auto now = [this] { return mClock.NowMs(); };
    const std::string assets = config.assetDir.string();
    mMixer =
        config.headless ? std::make_unique<HeadlessMixer>(assets, now) : SdlMixer::OpenOrSilent(assets, now);

    if (!config.headless)
    {
        auto made = Renderer::CreateWindowed(mConfig, mContent);
        if (!made)
            return Error{made.Message()};
        mRenderer = std::move(*made);
        SetWindowIcon();
    }
    return {};
}

void Engine::SetWindowIcon()
{
    SDL_Window* window = mRenderer ? mRenderer->Window() : nullptr;
    if (!window || mConfig.windowIcon.empty())
        return;
    // A missing icon leaves the desktop's default one; the game runs the same.
    if (SDL_Surface* icon = IMG_Load(mFiles.Asset(mConfig.windowIcon).c_str()))
    {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

void Engine::ClearStage()
{
    if (!mStage)
        return;
    // Destructors of removed objects may remove (bury) further objects or even add some, so
    // this runs until both layers stay empty. Bounded, in case a destructor keeps adding.
    for (int round = 0; round < 100; ++round)
    {
        Group* layers[] = {&mStage->Root(), &mStage->Overlay()};
        bool any = false;
        for (Group* layer : layers)
            while (layer->NumChildren() > 0)
            {
                any = true;
                layer->Child(layer->NumChildren() - 1)->RemoveSelf();
            }
        mStage->CollectGarbage();
        if (!any)
            break;
    }
}

Engine::~Engine()
{
    // The display tree goes first, while every part of the engine it may call back into
    // (timers, tweens, the stage's graveyard) still exists; this engine is current meanwhile
    // so the objects' bookkeeping lands here.
    {
        CurrentGuard guard(this);
        ClearStage();
        mStage.reset();
        mAlerts.reset();
        mRenderer.reset();
        mMixer.reset();
        // A program whose current engine this was must not keep a dangling pointer.
        if (guard.Previous() == this)
            guard.SetPrevious(nullptr);
    }
    if (mSdlSubsystems)
        SDL_QuitSubSystem(mSdlSubsystems);
}

void Engine::QueueTouch(Phase phase, double x, double y, int touchId)
{
    mTouchQueue.push_back(QueuedTouch{phase, x, y, touchId});
}

void Engine::SetTime(double nowMs)
{
    mClock.Set(nowMs);
    mTimers.SetNow(nowMs);
    mTweens.SetNow(nowMs);
}

void Engine::StepTo(double nowMs)
{
    // The clock never runs backwards, whatever the caller asks.
    const double now = std::max(nowMs, mClock.NowMs());
    SetTime(now);
    ++mFrames;
    // From here on, whatever a callback of this frame adds first runs on the next frame.
    mFrameListeners.BeginStep();
    mTimers.BeginStep(now);
    mTweens.BeginStep(now);

    // Touches queued by handlers of this frame wait for the next one.
    std::deque<QueuedTouch> touches;
    touches.swap(mTouchQueue);
    for (const QueuedTouch& t : touches)
    {
        // A finger or the mouse takes over from the keys: the ring goes until the next key.
        if (t.phase == Phase::Began && t.id != FocusRing::KEYBOARD_TOUCH_ID)
            mFocusRing->SetShown(false);
        TouchEvent event;
        event.phase = t.phase;
        event.x = t.x;
        event.y = t.y;
        event.xStart = t.x;
        event.yStart = t.y;
        event.id = t.id;
        mStage->Dispatch(event);
    }
    std::deque<KeyEvent> keys;
    keys.swap(mKeyQueue);
    for (const KeyEvent& key : keys)
    {
        if (key.phase == KeyPhase::Pressed)
            mFocusRing->SetShown(true);
        mKeys.Dispatch(key);
    }
    if (mQueuedPointer)
    {
        mPointer = *mQueuedPointer;
        mQueuedPointer.reset();
    }
    mFrameListeners.Step();
    mTimers.Step(now);
    mTweens.Step(now);
    mMixer->Step(now);
    mFocusRing->Step();
    mStage->CollectGarbage();
}

void Engine::QueueKey(KeyEvent event)
{
    mKeyQueue.push_back(std::move(event));
}

void Engine::QueuePointer(std::optional<Point> position)
{
    mQueuedPointer = position;
}

void Engine::SetFullscreen(bool fullscreen)
{
    if (SDL_Window* window = Window())
        if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            return;
    mFullscreen = fullscreen;
}

void Engine::Advance(double ms)
{
    const double target = mClock.NowMs() + std::max(0.0, ms);
    for (int64_t k = mFrames + 1; FrameTime(k) <= target + FRAME_SLACK_MS; ++k)
    {
        if (mInterrupted && mInterrupted())
            return;
        StepTo(FrameTime(k));
    }
    // A frame that ran within the slack is a hair past the target; keep the later reading.
    SetTime(std::max(target, mClock.NowMs()));
}

Status Engine::Screenshot(const std::filesystem::path& file)
{
    if (!mRenderer)
    {
        auto made = Renderer::CreateOffscreen(mConfig, mContent);
        if (!made)
            return Error{made.Message()};
        mRenderer = std::move(*made);
    }
    return mRenderer->Screenshot(*mStage, file);
}

FrameReport Engine::Draw(bool whole)
{
    FrameReport report;
    if (!mRenderer || mConfig.headless)
        return report;
    SDL_Window* window = mRenderer->Window();
    if (window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)))
        return report; // what changed meanwhile stays marked until the window shows again
    // Nothing in any display tree changed and no pixels were lost: no frame to draw.
    if (!whole && DisplayObject::DrawRevision() == mDrawnRevision)
        return report;
    // The revision is read before drawing: a change made while drawing (none is expected)
    // then shows in the next frame rather than being lost.
    mDrawnRevision = DisplayObject::DrawRevision();
    report = mRenderer->DrawFrame(*mStage, whole);
    if (report.drawn && ++mFramesDrawn == 1)
        Console("first frame drawn"); // the start-up benchmark waits for this line
    return report;
}

FrameReport Engine::Frame(double nowMs)
{
    StepTo(nowMs);
    return Draw(false);
}

void Engine::RequestQuit()
{
    mQuitRequested = true;
    if (EventPump* pump = mPump.load())
        pump->Wake();
}

void Engine::RunWindowLoop()
{
    if (mConfig.headless || !mRenderer)
        return;
    SDL_Window* window = mRenderer->Window();
    EventPump::Sink sink;
    sink.touch = [this](Phase phase, double x, double y, int id) { QueueTouch(phase, x, y, id); };
    sink.key = [this](KeyEvent key) { QueueKey(std::move(key)); };
    sink.pointer = [this](std::optional<Point> position) { QueuePointer(position); };
    sink.app = [this](AppEvent event) { mAppEvents.Emit(event); };
    EventPump pump(window, window ? SDL_GetRenderer(window) : nullptr, std::move(sink));
    mPump = &pump;
    struct Unpublish
    {
        std::atomic<EventPump*>& pump;
        ~Unpublish() { pump = nullptr; }
    } unpublish{mPump};
    // A quit asked for before the loop ran.
    if (mQuitRequested)
        pump.Wake();

    // The loop rests: it steps at most 60 times a second, only while there is work (see
    // IdleMs) or after an event, and draws only what changed since the frame on screen, or
    // everything when the window needs its pixels again. Otherwise it sleeps in the pump.
    // While the window is minimised or hidden the engine's clock stands still (and the loop
    // only waits for it to come back); so does it over a gap longer than any rest (the
    // computer slept): the calendar takes that time, the clock does not.
    const double frameMs = 1000.0 / FRAMES_PER_SECOND;
    LoopTime time(MAX_REST_MS + LATE_WAKE_MS);
    double last = RealMs();
    time.Start(last);
    double nextStep = last; // real ms at which the next frame step is due
    bool redraw = true;     // the window shows nothing yet
    for (;;)
    {
        const EventPump::Result events = pump.Pump(std::min(nextStep - RealMs(), MAX_REST_MS));
        if (events.closed)
            return;
        if (mQuitRequested.exchange(false))
        {
            mAppEvents.Emit(AppEvent::Exit);
            return;
        }
        const double now = RealMs();
        time.Turn(now);
        const bool away = window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
        if (away)
            time.Suspend(now);
        else
            time.Resume(now);
        // Whatever an event does (a touch queued, a scene's suspend) shows at the next frame,
        // no later than a frame after the last step.
        if (events.any && !events.woken)
            nextStep = std::min(nextStep, last + frameMs);
        redraw = redraw || events.redraw;
        if (now < nextStep && !redraw)
            continue; // woken early by an event that asks for nothing before the next frame

        // The only place that reads the real clock: the engine clock moves by the real time
        // that counts since the previous frame.
        if (now >= nextStep)
        {
            const LoopTime::Span span = time.Take();
            mClock.LeaveOut(span.awayMs);
            StepTo(mClock.NowMs() + span.countedMs);
            last = now;
        }
        Draw(redraw);
        redraw = false;
        // Timers fire on the first frame at or after they are due; nothing else waits. Away,
        // nothing comes due: the loop rests until an event (the window back) wakes it.
        nextStep = last + (away ? MAX_REST_MS : std::max(frameMs, IdleMs()));
    }
}

SDL_Window* Engine::Window() const
{
    return mConfig.headless || !mRenderer ? nullptr : mRenderer->Window();
}

double Engine::IdleMs() const
{
    if (!mTouchQueue.empty() || !mKeyQueue.empty() || mQueuedPointer || mTweens.Count() > 0 ||
        mFrameListeners.Count() > 0)
        return 0;
    const std::optional<double> due = mTimers.NextDue();
    if (!due)
        return std::numeric_limits<double>::infinity();
    return std::max(0.0, *due - mClock.NowMs());
}

void Engine::OnObjectRemoved(uint64_t objectId)
{
    mTimers.CancelBoundTo(objectId);
    mFrameListeners.CancelBoundTo(objectId);
    mTweens.CancelAllOf(objectId);
}

EngineStats Engine::Stats() const
{
    EngineStats s;
    s.displayObjects = mLiveObjects;
    s.timers = mTimers.Count();
    s.tweens = mTweens.Count();
    s.frameListeners = mFrameListeners.Count();
    return s;
}

void Engine::Console(const std::string& text)
{
    mJournal.Add(nlohmann::json::array({"console", text}));
    if (!mConfig.headless && mConfig.verbose)
        std::cerr << text << "\n";
}
} // namespace engine
