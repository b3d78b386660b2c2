// The game as a web page: the same start-up as the window, on the browser's frame loop, with
// the documents folder in the browser's storage and the page contract of docs/driver.md
// (window.quillomat, defined by page.js over the functions exported here).
#include "app/Config.h"
#include "app/Dump.h"
#include "app/Startup.h"

#include "app/DriverHooks.h"

#include "game/save/Settings.h"

#include "services/Services.h"

#include "engine/platform/web/BrowserAssets.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/system/Engine.h"
#include "engine/system/web/BrowserLoop.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The asset tree, from the page's preload packages (app/web/CMakeLists.txt), mounted here.
constexpr const char* ASSET_DIR = "/assets";

engine::Engine* gEngine = nullptr;
bool gReady = false;
std::string gAnswer; // the last text handed to the page; valid until the next call

// The screen the content area is laid out for: the viewport in device pixels, held upright.
// A phone turned sideways (or a wide desktop window) shows the upright game letterboxed.
std::pair<int, int> PortraitScreen()
{
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = EM_ASM_INT({ return window.innerWidth; });
    const int h = EM_ASM_INT({ return window.innerHeight; });
    const int a = std::max(1, static_cast<int>(std::lround(std::min(w, h) * ratio)));
    const int b = std::max(1, static_cast<int>(std::lround(std::max(w, h) * ratio)));
    return {a, b};
}

void OnFrameDrawn()
{
    if (gReady)
        return;
    const auto& members = app::DriverHooks::Get().members;
    const auto scene = members.find("scene");
    if (scene == members.end() || !scene->second || scene->second() != "menu")
        return;
    gReady = true;
    EM_ASM({
        if (Module["quillomatReady"])
            Module["quillomatReady"]();
    });
}
} // namespace

extern "C"
{
    EMSCRIPTEN_KEEPALIVE const char* quillomat_dump()
    {
        gAnswer = gEngine ? app::DumpState(*gEngine) : "null";
        return gAnswer.c_str();
    }

    // The content area's size, for the page's content-to-client mapping.
    EMSCRIPTEN_KEEPALIVE int quillomat_content_width()
    {
        return gEngine ? gEngine->Content().width : 0;
    }

    EMSCRIPTEN_KEEPALIVE int quillomat_content_height()
    {
        return gEngine ? gEngine->Content().height : 0;
    }

    // "[frames, drawn, work ms, screens drawn]" of the browser loop so far, for the page's
    // benchmarks and test (screens: the areas drawn, in whole content areas).
    EMSCRIPTEN_KEEPALIVE const char* quillomat_frame_stats()
    {
        const auto stats = engine::BrowserLoop::GetStats();
        gAnswer = nlohmann::json::array({stats.frames, stats.drawn, stats.workMs, stats.screensDrawn}).dump();
        return gAnswer.c_str();
    }

    EMSCRIPTEN_KEEPALIVE void quillomat_redraw_whole()
    {
        engine::BrowserLoop::RedrawWhole();
    }

    // "[x, y]" in content units, or "null" when no match shows that line.
    EMSCRIPTEN_KEEPALIVE const char* quillomat_line_center(int id)
    {
        const auto& hooks = app::DriverHooks::Get();
        if (!hooks.lineCenter)
        {
            gAnswer = "null";
            return gAnswer.c_str();
        }
        const auto centre = hooks.lineCenter(id);
        gAnswer = centre ? nlohmann::json::array({centre->first, centre->second}).dump() : "null";
        return gAnswer.c_str();
    }
}

int main(int argc, char** argv)
{
    // The page passes its address's query as options (a test's --seed and --date).
    std::vector<std::string> args(argv + 1, argv + argc);
    auto config = app::ParseCommandLine(args);
    if (!config)
    {
        std::cerr << "quillomat: " << config.Message() << "\n";
        return 2;
    }
    config->headless = false;
    config->assets = ASSET_DIR;
    config->docs = engine::BrowserStorage::DOCUMENTS_DIR;
    config->settings = std::filesystem::path(ASSET_DIR) / app::SETTINGS_FILE;
    config->model = "Browser";
    config->platform = "Web";
    std::tie(config->screenWidth, config->screenHeight) = PortraitScreen();

    const auto now = std::chrono::system_clock::now();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    auto cfg = app::MakeEngineConfig(*config, static_cast<int64_t>(seconds),
                                     static_cast<uint64_t>(now.time_since_epoch().count()));
    cfg.headless = false;
    engine::BrowserStorage::Install();
    engine::BrowserAssets::Install();
    auto made = engine::Engine::Create(cfg);
    if (!made)
    {
        std::cerr << "quillomat: " << made.Message() << "\n";
        return 1;
    }
    // The page lives as long as the tab: the engine and the services are never torn down.
    gEngine = std::move(made).Value().release();
    engine::SetCurrent(gEngine);
    if (const auto prepared = app::PreparePlatform(config->settings); !prepared)
    {
        std::cerr << "quillomat: " << prepared.Message() << "\n";
        return 1;
    }
    services::DesktopOptions options;
    options.documentsDir = gEngine->GetFiles().DocumentsDir();
    options.analyticsCollectorUrl = game::Settings::Get().String("analytics.collectorUrl");
    options.facebookDialogUrl = game::Settings::Get().String("facebook.dialogUrl");
    static std::unique_ptr<services::Services> services = services::MakeWebServices(options);
    services::SetCurrent(services.get());
    app::StartApplication();
    engine::BrowserLoop::Start(*gEngine, &OnFrameDrawn);
    return 0;
}
