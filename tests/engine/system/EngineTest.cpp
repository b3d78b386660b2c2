/*
 * Drives the engine through simulated time and checks what it does per frame, how long it may
 * rest, and what is left when objects or the engine itself go. Time moves when a test calls
 * Advance, which walks the frame grid up to a target, or StepTo, which takes one step to a given
 * time; listeners, timers, tweens and queued input run inside those steps. The EngineTest cases
 * use the engine of the shared headless fixture. The lifetime cases create their own engines and
 * register them with SetCurrent, so they also have to leave no current engine behind.
 */
#include "engine/system/Engine.h"

#include "HeadlessEngine.h"

#include "engine/display/Group.h"
#include "engine/display/Shapes.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{
using engine::Phase;
using engine::test::HeadlessEngineTest;

class EngineTest : public HeadlessEngineTest
{
};

TEST_F(EngineTest, AdvanceStepsEveryFrameOnTheSixtyHertzGridAndEndsAtTheTarget)
{
    std::vector<double> frames;
    Eng().GetFrameListeners().Add([&] { frames.push_back(Now()); });
    Eng().Advance(10);
    EXPECT_TRUE(frames.empty());
    EXPECT_DOUBLE_EQ(Now(), 10);
    // The clock goes from 10 to 20 ms and crosses the first grid point at 1000/60, about 16.67 ms.
    // The listener sees that grid time, not the target, and the clock then moves on to 20.
    Eng().Advance(10);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_DOUBLE_EQ(frames[0], Frame(1));
    EXPECT_DOUBLE_EQ(Now(), 20);
    Eng().Advance(80); // to 100 ms: frames 2..6, the last one exactly at the target
    EXPECT_EQ(Eng().FrameCount(), 6);
    EXPECT_DOUBLE_EQ(frames.back(), 100);
    EXPECT_DOUBLE_EQ(Now(), 100);
}

// 1000.0 / 60 has no exact binary value, so the summed targets can land a hair beside the grid
// points. A frame must be neither skipped nor run twice for that: 600 advances give 600 frames and
// 10 seconds.
TEST_F(EngineTest, ManySmallAdvancesDoNotDrift)
{
    int frames = 0;
    Eng().GetFrameListeners().Add([&] { ++frames; });
    for (int i = 0; i < 600; ++i)
        Eng().Advance(1000.0 / 60);
    EXPECT_EQ(frames, 600);
    EXPECT_EQ(Eng().FrameCount(), 600);
    EXPECT_NEAR(Now(), 10'000, 1e-6);
}

TEST_F(EngineTest, StepRunsListenersTimersTweensInThatOrderAndNeverGoesBack)
{
    std::vector<std::string> order;
    auto* box = Eng().Root().New<engine::Group>();
    Eng().GetFrameListeners().Add([&] { order.push_back("listener"); });
    Eng().GetTimers().After(0, [&] { order.push_back("timer"); });
    engine::TweenTo to;
    // With no duration the tween completes in the same step as the timer due at once, so one step
    // shows the whole order.
    to.timeMs = 0;
    to.x = 5;
    to.onComplete = [&] { order.push_back("tween"); };
    Eng().GetTweens().To(box, to);
    Eng().StepTo(50);
    EXPECT_EQ(order, (std::vector<std::string>{"listener", "timer", "tween"}));
    // A target in the past leaves the clock at 50 but still counts as a frame, hence two frames
    // below.
    Eng().StepTo(10);
    EXPECT_DOUBLE_EQ(Now(), 50);
    EXPECT_EQ(Eng().FrameCount(), 2);
}

// What the window loop may sleep through: nothing while something runs every frame, up to
// the next timer otherwise, and forever when nothing is scheduled.
TEST_F(EngineTest, IdleMsIsTheRestUntilTheNextWork)
{
    EXPECT_EQ(Eng().IdleMs(), std::numeric_limits<double>::infinity());

    auto* box = Eng().Root().New<engine::Group>();
    engine::TimerHandle later = Eng().GetTimers().After(500, [] {});
    engine::TimerHandle sooner = Eng().GetTimers().Every(300, [] {});
    EXPECT_DOUBLE_EQ(Eng().IdleMs(), 300);
    Eng().StepTo(100);
    EXPECT_DOUBLE_EQ(Eng().IdleMs(), 200);
    Eng().StepTo(450); // late: the repeating timer fires and is next due at 600
    // The single timer at 500 is now the nearest: 500 - 450.
    EXPECT_DOUBLE_EQ(Eng().IdleMs(), 50);
    Eng().StepTo(520);
    // The single timer has fired, leaving the repeating one: 600 - 520. Counted from its late
    // firing at 450 it would be due at 750, and the rest would be 230.
    EXPECT_DOUBLE_EQ(Eng().IdleMs(), 80);
    sooner.Cancel();
    EXPECT_EQ(Eng().IdleMs(), std::numeric_limits<double>::infinity());

    Eng().GetTimers().After(0, [] {});
    EXPECT_DOUBLE_EQ(Eng().IdleMs(), 0) << "due now: the next frame";
    // Uses up the timer that was due, so the zero after the tween starts can only come from the
    // tween. The cancels below separate the later checks in the same way.
    Eng().StepTo(530);

    engine::TweenTo to;
    to.x = 5;
    to.timeMs = 1000;
    Eng().GetTweens().To(box, to);
    EXPECT_DOUBLE_EQ(Eng().IdleMs(), 0);
    Eng().GetTweens().CancelAll(box);

    engine::ListenerHandle listener = Eng().GetFrameListeners().Add([] {});
    EXPECT_DOUBLE_EQ(Eng().IdleMs(), 0);
    listener.Cancel();

    Eng().QueueTouch(Phase::Began, 1, 1);
    Eng().QueueKey(engine::KeyEvent{});
    Eng().QueuePointer(engine::Point{1, 1});
    EXPECT_DOUBLE_EQ(Eng().IdleMs(), 0);
    // One step consumes the queued input, and with nothing else scheduled the rest is endless
    // again.
    Eng().StepTo(540);
    EXPECT_EQ(Eng().IdleMs(), std::numeric_limits<double>::infinity());
    (void)later;
}

TEST_F(EngineTest, QueuedTouchesReachTheStageOnTheNextStepOnePhaseEach)
{
    auto* r = Eng().Root().New<engine::Rect>(100, 100);
    r->SetPosition(400, 400);
    std::vector<Phase> seen;
    r->SetTouchHandler(
        [&](const engine::TouchEvent& e)
        {
            seen.push_back(e.phase);
            // A touch queued by a handler waits for the frame after.
            if (e.phase == Phase::Began)
                Eng().QueueTouch(Phase::Ended, 400, 400);
            return true;
        });
    Eng().QueueTouch(Phase::Began, 400, 400);
    Eng().QueueTouch(Phase::Moved, 410, 410);
    EXPECT_TRUE(seen.empty());
    Eng().Advance(Frame(1));
    // Both touches queued before the step arrive in it, in order. The Ended queued by the handler
    // during Began is not among them, so the queue is not extended while it is being delivered.
    EXPECT_EQ(seen, (std::vector<Phase>{Phase::Began, Phase::Moved}));
    Eng().Advance(Frame(1));
    EXPECT_EQ(seen.back(), Phase::Ended);
}

TEST_F(EngineTest, RemovingAnObjectEndsEverythingBoundToItAndStatsShowIt)
{
    const engine::EngineStats before = Eng().Stats();
    auto* scene = Eng().Root().New<engine::Group>();
    auto* child = scene->New<engine::Rect>(10, 10);
    // The last argument binds the timer to the child, as it does for the listener below; the tween
    // is bound through its target.
    Eng().GetTimers().Every(
        100, [] {}, 0, child);
    Eng().GetFrameListeners().Add([] {}, child);
    engine::TweenTo to;
    to.alpha = 0;
    bool completed = false;
    to.onComplete = [&] { completed = true; };
    Eng().GetTweens().To(child, to);

    engine::EngineStats during = Eng().Stats();
    EXPECT_EQ(during.displayObjects, before.displayObjects + 2);
    EXPECT_EQ(during.timers, 1u);
    EXPECT_EQ(during.tweens, 1u);
    EXPECT_EQ(during.frameListeners, 1u);

    Eng().Advance(100);
    // The parent is removed, not the child, so the child's bindings must end along with its
    // ancestor. The tween must still be running here, or its completion would already have set the
    // flag.
    scene->RemoveSelf();
    Eng().Advance(1000);
    const engine::EngineStats after = Eng().Stats();
    EXPECT_EQ(after.displayObjects, before.displayObjects);
    EXPECT_EQ(after.timers, 0u);
    EXPECT_EQ(after.tweens, 0u);
    EXPECT_EQ(after.frameListeners, 0u);
    EXPECT_FALSE(completed);
}

TEST_F(EngineTest, ConsoleLinesGoToTheJournal)
{
    // Empties the journal first, so that the comparison sees just the line written next.
    Eng().GetJournal().Drain();
    Eng().Console("hello");
    EXPECT_EQ(Eng().GetJournal().Drain(), nlohmann::json::parse(R"([["console","hello"]])"));
}

TEST_F(EngineTest, ConfigReachesClockDeviceContentAndFonts)
{
    engine::EngineConfig cfg;
    cfg.screenWidth = 1080;
    cfg.screenHeight = 1920;
    cfg.seed = 9;
    cfg.startEpochSeconds = 1'000;
    engine::LocalDate start;
    start.year = 2025;
    start.month = 6;
    start.day = 1;
    cfg.startLocal = start;
    MakeEngine(cfg);
    EXPECT_EQ(Eng().Content().width, 800);
    // The width is fixed at 800 and the height follows the screen's shape, rounded up: 1920 * 800
    // / 1080 = 1422.2, so 1423.
    EXPECT_EQ(Eng().Content().height, 1423);
    EXPECT_TRUE(Eng().Content().hd);
    EXPECT_EQ(Eng().GetRandom().SeedValue(), 9u);
    EXPECT_EQ(Eng().GetClock().TimeSeconds(), 1'000);
    // The first of June in a common year: 31 + 28 + 31 + 30 + 31 = 151 days before it.
    EXPECT_EQ(Eng().GetClock().Local().dayOfYear, 152);
    EXPECT_EQ(Eng().GetDevice().ScreenPixelWidth(), 1080);
    // The generated asset tree registers the game's font.
    EXPECT_FALSE(Eng().GetFonts().FileFor("anything").empty());
}

TEST(EngineLifetimeTest, DestroyingTheEngineFreesTheTreeAndLeavesNoCurrentEngine)
{
    engine::EngineConfig cfg;
    cfg.assetDir = QUILLO_ASSET_DIR;
    cfg.documentsDir = std::filesystem::temp_directory_path();
    // Declared outside the block so that it outlives the engine whose timer it refers to.
    engine::TimerHandle handle;
    {
        auto eng = engine::Engine::Create(cfg).Value();
        engine::SetCurrent(eng.get());
        auto* g = eng->Root().New<engine::Group>();
        g->New<engine::Rect>(5, 5);
        handle = eng->GetTimers().Every(
            1, [] {}, 0, g);
        eng.reset();
        EXPECT_FALSE(engine::HasCurrent());
    }
    handle.Cancel(); // outlived its engine: harmless
}

TEST(EngineLifetimeTest, AWindowEngineThatCannotStartSdlSaysWhyAndLeavesNothingCurrent)
{
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // Copied, because setenv may invalidate the pointer getenv returned. The variable is put back
    // before the assertions, since a failing ASSERT returns at once and would leave the bad driver
    // to later tests.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    engine::EngineConfig cfg;
    cfg.headless = false;
    cfg.assetDir = QUILLO_ASSET_DIR;
    cfg.documentsDir = std::filesystem::temp_directory_path();
    auto made = engine::Engine::Create(cfg);
    if (saved)
        ::setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
    ASSERT_FALSE(made);
    EXPECT_NE(made.Message().find("cannot start SDL"), std::string::npos) << made.Message();
    EXPECT_FALSE(engine::HasCurrent());
}

TEST(EngineLifetimeTest, AnEngineMadeWhileAnotherIsCurrentCountsItsOwnObjects)
{
    engine::EngineConfig cfg;
    cfg.assetDir = QUILLO_ASSET_DIR;
    cfg.documentsDir = std::filesystem::temp_directory_path();
    auto first = engine::Engine::Create(cfg).Value();
    engine::SetCurrent(first.get());
    const size_t firstCount = first->Stats().displayObjects;
    {
        auto second = engine::Engine::Create(cfg).Value();
        // The second engine is built while the first is the current one; its objects must not be
        // added to the first one's count. Both have the same config, so their counts are equal.
        EXPECT_EQ(first->Stats().displayObjects, firstCount);
        EXPECT_EQ(second->Stats().displayObjects, firstCount);
    }
    EXPECT_EQ(first->Stats().displayObjects, firstCount);
    // Destroying an engine that is not the current one leaves the current one registered.
    EXPECT_TRUE(engine::HasCurrent());
    engine::SetCurrent(nullptr);
}
} // namespace
