// One frame of a busy screen: a display tree of a few hundred objects (rows of plates with a
// label, a rectangle and a clipped container each), with tweens, repeating timers and frame
// listeners running on it. StepTo measures the frame step alone; DrawFrame the drawing of the
// same tree through the offscreen renderer, until the frame is finished (one pixel read back).
#include "engine/anim/Timers.h"
#include "engine/anim/Tweens.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/render/Renderer.h"
#include "engine/system/Engine.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
constexpr const char* FONT_FILE = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf";
constexpr double FRAME_MS = 1000.0 / 60;
constexpr int ROWS = 60; // five objects a row: 300 display objects under the root
constexpr int TWEENS = 40;
constexpr int TIMERS = 30;
constexpr int LISTENERS = 10;
// Long enough that no tween ends within a benchmark run, so every frame does the same work.
constexpr double TWEEN_MS = 1e9;

class BusyScreen
{
  public:
    BusyScreen()
    {
        engine::EngineConfig cfg;
        cfg.headless = true;
        cfg.seed = 7;
        cfg.assetDir = std::filesystem::temp_directory_path();
        cfg.documentsDir = std::filesystem::temp_directory_path();
        mEngine = engine::Engine::Create(cfg).Value();
        engine::SetCurrent(mEngine.get());
        mEngine->GetFonts().Register("Bench", FONT_FILE);

        engine::Engine& eng = *mEngine;
        const double W = eng.Content().width;
        for (int i = 0; i < ROWS; ++i)
        {
            engine::Group* row = eng.Root().New<engine::Group>();
            row->SetPosition(W / 2, 40 + 22.0 * i);
            auto* plate = row->New<engine::RoundedRect>(W - 80, 40, 12);
            plate->SetFillColor(40 + i, 120, 200 - i);
            plate->SetStrokeColor(255, 255, 255);
            plate->SetStrokeWidth(2);
            auto* label = row->New<engine::Text>("Row " + std::to_string(i), "Bench", 26);
            label->SetPosition(-W / 4, 0);
            auto* clip = row->New<engine::Container>(200, 30);
            clip->SetPosition(W / 4, 0);
            auto* bar = clip->New<engine::Rect>(300, 20);
            bar->SetFillColor(250, 200, 40);
            if (i < TWEENS)
            {
                engine::TweenTo to;
                to.x = bar->X() + 100;
                to.alpha = 0.2;
                to.timeMs = TWEEN_MS;
                to.easing = engine::Easing::InOutSine;
                eng.GetTweens().To(bar, to);
            }
            if (i < TIMERS)
                eng.GetTimers().Every(
                    FRAME_MS * (1 + i % 3), [label] { label->SetVisible(!label->IsVisible()); }, 0, row);
            if (i < LISTENERS)
                eng.GetFrameListeners().Add([plate] { plate->SetAlpha(plate->Alpha() > 0.5 ? 0.4 : 1.0); },
                                            row);
        }
    }
    ~BusyScreen()
    {
        mRenderer.reset();
        mEngine.reset();
        engine::SetCurrent(nullptr);
    }
    BusyScreen(const BusyScreen&) = delete;
    BusyScreen& operator=(const BusyScreen&) = delete;

    void Step()
    {
        mNow += FRAME_MS;
        mEngine->StepTo(mNow);
    }

    engine::Result<engine::Renderer*> Renderer()
    {
        if (!mRenderer)
        {
            auto made = engine::Renderer::CreateOffscreen(mEngine->Config(), mEngine->Content());
            if (!made)
                return engine::Error{made.Message()};
            mRenderer = std::move(*made);
        }
        return mRenderer.get();
    }
    engine::Stage& GetStage() { return mEngine->GetStage(); }
    engine::EngineStats Stats() const { return mEngine->Stats(); }

  private:
    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<engine::Renderer> mRenderer;
    double mNow = 0;
};

void BM_FrameStep_BusyTree(benchmark::State& state)
{
    BusyScreen screen;
    for (auto _ : state)
        screen.Step();
    // Shown beside the time, so a run that lost its load (tweens ended, timers cancelled)
    // is seen at once.
    const engine::EngineStats stats = screen.Stats();
    state.counters["objects"] = static_cast<double>(stats.displayObjects);
    state.counters["tweens"] = static_cast<double>(stats.tweens);
    state.counters["timers"] = static_cast<double>(stats.timers);
}
BENCHMARK(BM_FrameStep_BusyTree)->Unit(benchmark::kMicrosecond);

void BM_FrameDraw_BusyTree(benchmark::State& state)
{
    BusyScreen screen;
    const auto made = screen.Renderer();
    if (!made)
    {
        state.SkipWithError(("no offscreen renderer: " + made.Message()).c_str());
        return;
    }
    engine::Renderer* renderer = *made;
    // The first draw rasterises and uploads every text; the loop measures steady frames.
    renderer->DrawFrame(screen.GetStage());
    SDL_Renderer* sdl = renderer->Window() ? SDL_GetRenderer(renderer->Window()) : nullptr;
    for (auto _ : state)
    {
        screen.Step();
        renderer->DrawFrame(screen.GetStage());
        // A software rasteriser draws when it must: reading a pixel makes the time the
        // frame's whole cost, as a window's present would.
        if (sdl)
        {
            Uint32 pixel = 0;
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        }
    }
}
BENCHMARK(BM_FrameDraw_BusyTree)->Unit(benchmark::kMicrosecond);
} // namespace
