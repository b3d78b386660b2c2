#include "app/Application.h"

#include "app/Driver.h"
#include "app/Startup.h"

#include "game/system/Settings.h"

#include "services/HeadlessScript.h"
#include "services/Services.h"

#include "engine/core/Engine.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <ostream>

#include <SDL.h>

namespace app
{
namespace
{
// Only here is the real clock read: the engine gets the start time and, without --seed,
// a seed from it.
engine::EngineConfig EngineConfigNow(const Config& config)
{
    const auto now = std::chrono::system_clock::now();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    const auto seed = static_cast<uint64_t>(now.time_since_epoch().count());
    return MakeEngineConfig(config, static_cast<int64_t>(seconds), seed);
}

// Owns the engine and the outside services of one run and keeps them current for exactly
// their life. Teardown runs in the reverse of the order things point at each other: the game
// modules (into the display tree and the services), then the services (their clients hold
// the engine's timers and frame listeners), then the engine.
class Session
{
public:
    explicit Session(const engine::EngineConfig& cfg) : mEngine(std::make_unique<engine::Engine>(cfg))
    {
        engine::SetCurrent(mEngine.get());
    }
    ~Session()
    {
        ShutdownModules();
        services::SetCurrent(nullptr);
        mServices.reset();
        mEngine.reset();
        engine::SetCurrent(nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    engine::Engine& Engine() { return *mEngine; }

    // After the settings are read (the desktop clients take addresses from them), before
    // the start-up routine loads the modules (the push client starts while they load).
    void StartServices()
    {
        if (mEngine->IsHeadless())
        {
            services::HeadlessScript::Get().Reset();
            mServices = services::MakeHeadlessServices();
        }
        else
        {
            services::DesktopOptions options;
            options.documentsDir = mEngine->GetFiles().DocumentsDir();
            options.analyticsCollectorUrl = game::Settings::Get().String("analytics.collectorUrl");
            options.facebookDialogUrl = game::Settings::Get().String("facebook.dialogUrl");
            mServices = services::MakeDesktopServices(options);
        }
        services::SetCurrent(mServices.get());
    }

private:
    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<services::Services> mServices;
};

bool HasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

void NoDisplay(std::ostream& err, const std::string& why)
{
    err << "quillomat: no display to open the game window on (" << why << ").\n"
        << "To run without a window, play a driver script: quillomat --headless --script FILE\n";
}
} // namespace

int RunHeadless(const Config& config, std::istream& script, std::ostream& out, std::ostream& err)
{
    auto cfg = EngineConfigNow(config);
    cfg.headless = true;
    Session session(cfg);
    std::string error;
    if (!PreparePlatform(config.settings, &error))
    {
        err << "quillomat: " << error << "\n";
        return 1;
    }
    session.StartServices();
    Driver driver(
        session.Engine(), [] { StartApplication(); }, out, err);
    return driver.Run(script);
}

int RunWindow(const Config& config, std::ostream& err)
{
    if (!HasDisplay())
    {
        NoDisplay(err, "neither DISPLAY nor WAYLAND_DISPLAY is set");
        return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        NoDisplay(err, std::string("SDL video: ") + SDL_GetError());
        return 1;
    }
    // When no display server answers, SDL falls back to a driver that draws nowhere; a
    // window there would run unseen.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driver == "offscreen" || driver == "dummy" || driver.empty())
    {
        NoDisplay(err, "no display server answered; SDL video driver \"" + driver + "\"");
        return 1;
    }

    auto cfg = EngineConfigNow(config);
    cfg.headless = false;
    std::unique_ptr<Session> session;
    try
    {
        session = std::make_unique<Session>(cfg);
    }
    catch (const std::exception& e)
    {
        NoDisplay(err, e.what());
        return 1;
    }
    std::string error;
    if (!PreparePlatform(config.settings, &error))
    {
        err << "quillomat: " << error << "\n";
        return 1;
    }
    session->StartServices();
    StartApplication();
    session->Engine().RunWindowLoop();
    return 0;
}
} // namespace app
