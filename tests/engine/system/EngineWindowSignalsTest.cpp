#include "engine/system/Engine.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <vector>

namespace
{
// SIGINT and SIGTERM end the window's loop through its quit path (the application's exit
// event, then a normal return), on SDL's offscreen video driver.
TEST(EngineWindowSignalsTest, StopSignalsEndTheWindowLoopThroughItsQuitPath)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL takes a signal only while it has its default action; a shell starts a background
    // job with SIGINT ignored, which would leave the signal with nobody to hear it.
    const auto oldInt = std::signal(SIGINT, SIG_DFL);
    const auto oldTerm = std::signal(SIGTERM, SIG_DFL);
    for (int signal : {SIGTERM, SIGINT})
    {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        engine::EngineConfig cfg;
        cfg.headless = false;
        cfg.assetDir = QUILLO_ASSET_DIR;
        cfg.documentsDir = std::filesystem::temp_directory_path();
        auto made = engine::Engine::Create(cfg);
        if (!made)
            GTEST_SKIP() << "no offscreen window here: " << made.Message();
        std::unique_ptr<engine::Engine> eng = std::move(made).Value();
        engine::SetCurrent(eng.get());
        std::vector<engine::AppEvent> events;
        eng->GetAppEvents().Subscribe([&](engine::AppEvent e) { events.push_back(e); });
        int frame = 0;
        bool overran = false;
        eng->GetFrameListeners().Add(
            [&]
            {
                ++frame;
                if (frame == 2)
                    std::raise(signal);
                else if (frame == 2 + 3 * 121)
                {
                    // One turn of the loop steps at most two seconds of frames (121) before
                    // it reads its events again, and a slow first turn (a loaded machine, the
                    // sanitizers) may catch up that much at once. Three turns on, the loop has
                    // read its events at least twice since the signal: end it anyway, and fail.
                    overran = true;
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    SDL_PushEvent(&quit);
                }
            });
        eng->RunWindowLoop();
        EXPECT_FALSE(overran);
        // The quit path: whatever it sends first, it ends with the one exit event.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), engine::AppEvent::Exit);
        EXPECT_EQ(std::count(events.begin(), events.end(), engine::AppEvent::Exit), 1);
        eng.reset();
        engine::SetCurrent(nullptr);
    }
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
}
} // namespace
