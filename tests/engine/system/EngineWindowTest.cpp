#include "engine/system/Engine.h"

#include "engine/display/Shapes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using engine::AppEvent;
using engine::Phase;

// The window build's loop, on SDL's offscreen video driver and dummy audio: events pushed
// into SDL's queue come back as touches and application events. The loop runs a few real
// frames; nothing here depends on how long they take.
SDL_Window* WindowOf(engine::Engine& eng)
{
    return eng.Window();
}

class EngineWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::EngineConfig cfg;
        cfg.headless = false;
        cfg.screenWidth = 640; // content 800 x 1420: 0.8 window pixels per unit
        cfg.screenHeight = 1136;
        cfg.assetDir = QUILLO_ASSET_DIR;
        cfg.documentsDir = std::filesystem::temp_directory_path();
        auto made = engine::Engine::Create(cfg);
        if (!made)
            GTEST_SKIP() << "no offscreen window here: " << made.Message();
        mEngine = std::move(made).Value();
        engine::SetCurrent(mEngine.get());
    }
    void TearDown() override
    {
        mEngine.reset();
        engine::SetCurrent(nullptr);
    }
    std::unique_ptr<engine::Engine> mEngine;
};

// One window pixel is about two content units in the shrunken window, so positions that
// went through window pixels are compared with this slack.
constexpr double PIXEL = 2.5;

// Pushes a mouse event at content coordinates, as SDL would report it in window pixels; the
// renderer's logical size maps it back.
void PushMouse(SDL_Window* window, Uint32 type, double cx, double cy)
{
    int wx = 0, wy = 0;
    SDL_RenderLogicalToWindow(SDL_GetRenderer(window), static_cast<float>(cx), static_cast<float>(cy), &wx,
                              &wy);
    SDL_Event ev{};
    ev.type = type;
    if (type == SDL_MOUSEMOTION)
    {
        ev.motion.windowID = SDL_GetWindowID(window);
        ev.motion.x = wx;
        ev.motion.y = wy;
        ev.motion.state = SDL_BUTTON_LMASK;
    }
    else
    {
        ev.button.windowID = SDL_GetWindowID(window);
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = wx;
        ev.button.y = wy;
    }
    SDL_PushEvent(&ev);
}

TEST_F(EngineWindowTest, MouseFingerAndWindowEventsBecomeTouchesAndAppEvents)
{
    auto* target = mEngine->Root().New<engine::Rect>(200, 200);
    target->SetPosition(400, 400);
    struct Seen
    {
        Phase phase;
        double x, y;
        int id;
    };
    std::vector<Seen> touches;
    target->SetTouchHandler(
        [&](const engine::TouchEvent& e)
        {
            touches.push_back({e.phase, e.x, e.y, e.id});
            return true;
        });
    std::vector<AppEvent> app;
    mEngine->GetAppEvents().Subscribe([&](AppEvent e) { app.push_back(e); });

    SDL_Window* window = WindowOf(*mEngine);
    ASSERT_NE(window, nullptr);
    int frame = 0;
    mEngine->GetFrameListeners().Add(
        [&]
        {
            ++frame;
            if (frame == 1)
            {
                PushMouse(window, SDL_MOUSEBUTTONDOWN, 400, 400);
                PushMouse(window, SDL_MOUSEMOTION, 420, 400);
                PushMouse(window, SDL_MOUSEBUTTONUP, 420, 400);
                SDL_Event finger{};
                finger.type = SDL_FINGERDOWN;
                finger.tfinger.fingerId = 77;
                finger.tfinger.x = 0.5f; // the middle of the window: content (400, 710)
                finger.tfinger.y = 0.5f;
                SDL_PushEvent(&finger);
                SDL_Event minimised{};
                minimised.type = SDL_WINDOWEVENT;
                minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
                SDL_PushEvent(&minimised);
            }
            else if (frame == 2)
            {
                SDL_Event restored{};
                restored.type = SDL_WINDOWEVENT;
                restored.window.event = SDL_WINDOWEVENT_RESTORED;
                SDL_PushEvent(&restored);
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        });
    mEngine->RunWindowLoop();

    ASSERT_EQ(touches.size(), 3u) << "the finger lands outside the target";
    EXPECT_EQ(touches[0].phase, Phase::Began);
    EXPECT_NEAR(touches[0].x, 400, PIXEL);
    EXPECT_NEAR(touches[0].y, 400, PIXEL);
    EXPECT_EQ(touches[1].phase, Phase::Moved);
    EXPECT_NEAR(touches[1].x, 420, PIXEL);
    EXPECT_EQ(touches[2].phase, Phase::Ended);
    EXPECT_EQ(touches[2].id, touches[0].id);
    // Closing the window leaves the screen first, as a minimise does.
    EXPECT_EQ(
        app, (std::vector<AppEvent>{AppEvent::Suspend, AppEvent::Resume, AppEvent::Suspend, AppEvent::Exit}));
    EXPECT_GT(mEngine->GetClock().NowMs(), 0);
}

TEST_F(EngineWindowTest, ClosingAMinimisedWindowDoesNotLeaveTheScreenTwice)
{
    std::vector<AppEvent> app;
    mEngine->GetAppEvents().Subscribe([&](AppEvent e) { app.push_back(e); });
    mEngine->GetFrameListeners().Add(
        [&]
        {
            SDL_Event minimised{};
            minimised.type = SDL_WINDOWEVENT;
            minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
            SDL_PushEvent(&minimised);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
    mEngine->RunWindowLoop();
    EXPECT_EQ(app, (std::vector<AppEvent>{AppEvent::Suspend, AppEvent::Exit}));
}

// Keys reach the key listeners by SDL's names; losing the focus suspends like minimising,
// once, and getting it back resumes; a mouse moving with no button held is the pointer.
TEST_F(EngineWindowTest, KeysFocusAndThePointer)
{
    std::vector<std::string> keys;
    mEngine->GetKeys().Subscribe(
        [&](const engine::KeyEvent& e)
        {
            keys.push_back((e.phase == engine::KeyPhase::Pressed ? "+" : "-") +
                           std::string(e.shift ? "Shift+" : "") + e.name);
            return true;
        });
    std::vector<AppEvent> app;
    mEngine->GetAppEvents().Subscribe([&](AppEvent e) { app.push_back(e); });
    SDL_Window* window = WindowOf(*mEngine);
    ASSERT_NE(window, nullptr);
    std::optional<engine::Point> pointer;
    int frame = 0;
    auto key = [](Uint32 type, SDL_Keycode code, Uint16 mod)
    {
        SDL_Event ev{};
        ev.type = type;
        ev.key.keysym.sym = code;
        ev.key.keysym.mod = mod;
        SDL_PushEvent(&ev);
    };
    auto windowEvent = [](SDL_WindowEventID id)
    {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = id;
        SDL_PushEvent(&ev);
    };
    mEngine->GetFrameListeners().Add(
        [&]
        {
            ++frame;
            if (frame == 1)
            {
                key(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT);
                key(SDL_KEYUP, SDLK_TAB, KMOD_LSHIFT);
                key(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE);
                windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                windowEvent(SDL_WINDOWEVENT_MINIMIZED);
                SDL_Event motion{};
                motion.type = SDL_MOUSEMOTION;
                int wx = 0, wy = 0;
                SDL_RenderLogicalToWindow(SDL_GetRenderer(window), 300, 500, &wx, &wy);
                motion.motion.windowID = SDL_GetWindowID(window);
                motion.motion.x = wx;
                motion.motion.y = wy;
                SDL_PushEvent(&motion);
            }
            else if (frame == 2)
            {
                pointer = mEngine->PointerPosition();
                windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
                windowEvent(SDL_WINDOWEVENT_RESTORED);
                windowEvent(SDL_WINDOWEVENT_LEAVE);
            }
            else if (frame == 3)
            {
                EXPECT_FALSE(mEngine->PointerPosition().has_value());
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        });
    mEngine->RunWindowLoop();
    EXPECT_EQ(keys, (std::vector<std::string>{"+Shift+Tab", "-Shift+Tab", "+Escape"}));
    // The last suspend is the window's closing, which leaves the screen before the exit.
    EXPECT_EQ(
        app, (std::vector<AppEvent>{AppEvent::Suspend, AppEvent::Resume, AppEvent::Suspend, AppEvent::Exit}));
    ASSERT_TRUE(pointer.has_value());
    EXPECT_NEAR(pointer->x, 300, PIXEL);
    EXPECT_NEAR(pointer->y, 500, PIXEL);
}

TEST_F(EngineWindowTest, AFingerIsMappedThroughTheLetterbox)
{
    auto* whole = mEngine->Root().New<engine::Rect>(800, 1420);
    whole->SetPosition(400, 710);
    std::vector<std::pair<double, double>> at;
    whole->SetTouchHandler(
        [&](const engine::TouchEvent& e)
        {
            at.emplace_back(e.x, e.y);
            return true;
        });
    int frame = 0;
    mEngine->GetFrameListeners().Add(
        [&]
        {
            if (++frame == 1)
            {
                SDL_Event finger{};
                finger.type = SDL_FINGERDOWN;
                finger.tfinger.fingerId = 5;
                finger.tfinger.x = 0.25f;
                finger.tfinger.y = 0.5f;
                SDL_PushEvent(&finger);
            }
            else if (frame == 2)
            {
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        });
    mEngine->RunWindowLoop();
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0].first, 200, PIXEL);
    EXPECT_NEAR(at[0].second, 710, PIXEL);
}
} // namespace

namespace
{
// The loop at rest: with nothing scheduled it neither steps nor draws; a timer wakes it for
// its one frame, and only a change to the display tree is drawn again.
TEST_F(EngineWindowTest, ARestingWindowStepsForTimersAndDrawsOnlyWhatChanged)
{
    auto* plate = mEngine->Root().New<engine::Rect>(100, 100);
    plate->SetPosition(400, 400);
    int64_t drawnBeforeMove = -1, drawnAfterMove = -1;
    // 250 ms of rest, a move, 250 ms more, then the end; at 60 frames a second a loop that
    // did not rest would step about 30 times and draw as often.
    mEngine->GetTimers().After(250,
                               [&]
                               {
                                   drawnBeforeMove = mEngine->FramesDrawn();
                                   plate->SetPosition(300, 300);
                               });
    mEngine->GetTimers().After(500,
                               [&]
                               {
                                   drawnAfterMove = mEngine->FramesDrawn();
                                   plate->SetPosition(300, 300); // the same place: no change
                                   SDL_Event quit{};
                                   quit.type = SDL_QUIT;
                                   SDL_PushEvent(&quit);
                               });
    mEngine->RunWindowLoop();
    // The first frame, and one more for each window event that asks for the pixels again
    // (the offscreen driver sends none, a desktop may send a few).
    EXPECT_GE(drawnBeforeMove, 1);
    EXPECT_LE(drawnBeforeMove, 3) << "frames drawn with nothing changed";
    EXPECT_EQ(drawnAfterMove, drawnBeforeMove + 1) << "the move was drawn once";
    EXPECT_EQ(mEngine->FramesDrawn(), drawnAfterMove) << "setting the same place again drew a frame";
    EXPECT_LE(mEngine->FrameCount(), 10) << "the loop stepped while there was nothing to do";
    EXPECT_GE(mEngine->GetClock().NowMs(), 500);
}

// A running tween needs its frames: the loop steps on through them and draws each change.
TEST_F(EngineWindowTest, ATweenGetsItsFrames)
{
    auto* plate = mEngine->Root().New<engine::Rect>(100, 100);
    engine::TweenTo to;
    to.x = 600;
    to.timeMs = 200;
    to.onComplete = []
    {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    };
    mEngine->GetTweens().To(plate, to);
    mEngine->RunWindowLoop();
    EXPECT_DOUBLE_EQ(plate->X(), 600);
    EXPECT_GT(mEngine->FrameCount(), 3);
    EXPECT_EQ(mEngine->FramesDrawn(), mEngine->FrameCount()) << "every tween frame moved the plate";
}

// A quit asked for from outside the loop (a signal handler) ends it like closing the window,
// even while the loop rests with nothing scheduled.
TEST_F(EngineWindowTest, RequestQuitEndsARestingLoop)
{
    std::vector<AppEvent> app;
    mEngine->GetAppEvents().Subscribe([&](AppEvent e) { app.push_back(e); });
    mEngine->GetTimers().After(50, [&] { mEngine->RequestQuit(); });
    mEngine->RunWindowLoop();
    EXPECT_EQ(app, (std::vector<AppEvent>{AppEvent::Exit}));
}

// A hidden (or minimised) window takes no time from the engine's clock, though a tween would
// step every frame: the loop rests until the window comes back, and the calendar keeps the
// time away (taken at each of the loop's rests, a second each: two of them here).
TEST_F(EngineWindowTest, TimeWhileTheWindowIsHiddenDoesNotCount)
{
    auto* plate = mEngine->Root().New<engine::Rect>(100, 100);
    engine::TweenTo to;
    to.x = 600;
    to.timeMs = 60'000;
    mEngine->GetTweens().To(plate, to);
    double hiddenAt = -1;
    int64_t framesAtHide = 0;
    const int64_t calendarBefore = mEngine->GetClock().TimeSeconds();
    std::thread later;
    mEngine->GetTimers().After(50,
                               [&]
                               {
                                   hiddenAt = mEngine->GetClock().NowMs();
                                   framesAtHide = mEngine->FrameCount();
                                   SDL_HideWindow(WindowOf(*mEngine));
                                   later = std::thread(
                                       [this]
                                       {
                                           std::this_thread::sleep_for(std::chrono::milliseconds(2'500));
                                           mEngine->RequestQuit();
                                       });
                               });
    mEngine->RunWindowLoop();
    if (later.joinable())
        later.join();
    ASSERT_GE(hiddenAt, 50);
    EXPECT_LT(mEngine->GetClock().NowMs() - hiddenAt, 200) << "the clock ran while the window was hidden";
    EXPECT_GE(mEngine->GetClock().AwayMs(), 1'800);
    EXPECT_GE(mEngine->GetClock().TimeSeconds() - calendarBefore, 1);
    EXPECT_LE(mEngine->FrameCount() - framesAtHide, 10) << "the hidden loop stepped on";
}
} // namespace
