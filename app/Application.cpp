#include "app/Application.h"

#include "app/Driver.h"
#include "app/Startup.h"

#include "game/save/Settings.h"

#include "services/HeadlessScript.h"
#include "services/Services.h"

#include "engine/core/Engine.h"
#include "engine/platform/FolderLock.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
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
    // Not std::chrono::system_clock: its nanosecond count ends in 2262.
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return MakeEngineConfigAt(config, now);
}

// Owns the engine and the outside services of one run and keeps them current for exactly
// their life. Teardown runs in the reverse of the order things point at each other: the game
// modules (into the display tree and the services), then the services (their clients hold
// the engine's timers and frame listeners), then the engine.
class Session
{
  public:
    explicit Session(std::unique_ptr<engine::Engine> engine) : mEngine(std::move(engine))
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

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int signal)
{
    // Only a flag: the driver finishes its current frame and ends through the normal
    // teardown, so every file is left whole.
    gStopSignal = signal;
}

// SIGINT and SIGTERM stop a headless run between two frames for as long as this lives.
// Installed without SA_RESTART, so that a read of the script from a pipe is interrupted
// too. (The window's loop gets both as SDL's quit event from SDL's own handlers.)
class StopSignals
{
  public:
    StopSignals()
    {
        gStopSignal = 0;
        struct sigaction action = {};
        action.sa_handler = &OnStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &mOldInt);
        sigaction(SIGTERM, &action, &mOldTerm);
        // A signal the caller ignores stays ignored (a shell's background job ignores SIGINT).
        if (mOldInt.sa_handler == SIG_IGN)
            sigaction(SIGINT, &mOldInt, nullptr);
        if (mOldTerm.sa_handler == SIG_IGN)
            sigaction(SIGTERM, &mOldTerm, nullptr);
    }
    ~StopSignals()
    {
        sigaction(SIGINT, &mOldInt, nullptr);
        sigaction(SIGTERM, &mOldTerm, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    static bool Requested() { return gStopSignal != 0; }
    static int Signal() { return gStopSignal; }

  private:
    struct sigaction mOldInt = {}, mOldTerm = {};
};

// One running copy per documents folder: two copies saving the same file would each write
// their own progress over the other's. A run that cannot take the lock does not start.
bool OtherCopyRunning(const Config& config, std::ostream& err, const engine::FolderLock& lock)
{
    switch (lock.GetState())
    {
    case engine::FolderLock::State::Held:
        return false;
    case engine::FolderLock::State::HeldElsewhere:
        err << "quillomat: another copy of the game is running on the documents folder "
            << config.docs.string() << "; close it first (or give this one its own folder with --docs)\n";
        return true;
    case engine::FolderLock::State::Failed:
        break;
    }
    err << "quillomat: " << lock.Error() << "; without it a second copy could overwrite this one's progress, "
        << "so the game does not start (give it a folder it can write to with --docs)\n";
    return true;
}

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
    const engine::FolderLock lock(config.docs / LOCK_FILE);
    if (OtherCopyRunning(config, err, lock))
        return 1;
    const StopSignals signals;
    auto cfg = EngineConfigNow(config);
    cfg.headless = true;
    auto made = engine::Engine::Create(cfg);
    if (!made)
    {
        err << "quillomat: " << made.Message() << "\n";
        return 1;
    }
    Session session(std::move(made).Value());
    if (const engine::Status prepared = PreparePlatform(config.settings); !prepared)
    {
        err << "quillomat: " << prepared.Message() << "\n";
        return 1;
    }
    session.StartServices();
    Driver driver(
        session.Engine(), [] { StartApplication(); }, out, err);
    driver.SetStop(&StopSignals::Requested);
    const int status = driver.Run(script);
    if (!StopSignals::Requested())
        return status;
    err << "quillomat: stopped by " << (StopSignals::Signal() == SIGINT ? "SIGINT" : "SIGTERM") << "\n";
    return 128 + StopSignals::Signal();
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

    const engine::FolderLock lock(config.docs / LOCK_FILE);
    if (OtherCopyRunning(config, err, lock))
        return 1;
    auto cfg = EngineConfigNow(config);
    cfg.headless = false;
    auto made = engine::Engine::Create(cfg);
    if (!made)
    {
        NoDisplay(err, made.Message());
        return 1;
    }
    auto session = std::make_unique<Session>(std::move(made).Value());
    if (const engine::Status prepared = PreparePlatform(config.settings); !prepared)
    {
        err << "quillomat: " << prepared.Message() << "\n";
        return 1;
    }
    session->StartServices();
    StartApplication();
    session->Engine().RunWindowLoop();
    return 0;
}
} // namespace app
