#include "app/Application.h"

#include "app/Driver.h"
#include "app/ScriptInput.h"
#include "app/Startup.h"
#include "app/StopSignals.h"

#include "game/save/Settings.h"

#include "services/HeadlessScript.h"
#include "services/Services.h"

#include "engine/core/Engine.h"
#include "engine/platform/FolderAccess.h"
#include "engine/platform/FolderLock.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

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

// The private folder for the lock kept outside the documents folder: the session's runtime
// folder where there is one, else a folder of this user's own under /tmp.
std::filesystem::path OutsideLockDir()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (runtime && *runtime == '/' && std::filesystem::is_directory(runtime, ec))
        return std::filesystem::path(runtime) / "quillomat";
    return "/tmp/quillomat-" + std::to_string(::geteuid());
}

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

namespace
{
// The headless run on the script `makeInput` gives once the stop signals are in place.
int RunHeadlessOn(const Config& config, const std::function<std::unique_ptr<ScriptInput>()>& makeInput,
                  std::ostream& out, std::ostream& err)
{
    const engine::FolderLock lock(config.docs / LOCK_FILE, OutsideLockDir());
    if (OtherCopyRunning(config, err, lock))
        return 1;
    engine::FolderAccess::CheckWritable(config.docs);
    const StopSignals signals;
    auto cfg = EngineConfigNow(config);
    cfg.headless = true;
    Session session(cfg);
    if (const engine::Status prepared = PreparePlatform(config.settings); !prepared)
    {
        err << "quillomat: " << prepared.Message() << "\n";
        return 1;
    }
    session.StartServices();
    Driver driver(
        session.Engine(), [] { StartApplication(); }, out, err);
    driver.SetStop(&StopSignals::Requested);
    const std::unique_ptr<ScriptInput> input = makeInput();
    const int status = driver.Run(*input);
    if (!StopSignals::Requested())
        return status;
    err << "quillomat: stopped by " << StopSignals::Name(StopSignals::Signal()) << "\n";
    return 128 + StopSignals::Signal();
}
} // namespace

int RunHeadless(const Config& config, std::istream& script, std::ostream& out, std::ostream& err)
{
    return RunHeadlessOn(
        config, [&] { return std::make_unique<StreamScript>(script, Driver::MAX_LINE); }, out, err);
}

int RunHeadless(const Config& config, int scriptFd, std::ostream& out, std::ostream& err)
{
    return RunHeadlessOn(
        config,
        [&] { return std::make_unique<DescriptorScript>(scriptFd, StopSignals::WakeFd(), Driver::MAX_LINE); },
        out, err);
}

namespace
{
// The window's one start of SDL video, held until the engine holds its own: a second start
// could find the display server gone and land on a driver that draws nowhere.
class VideoStart
{
  public:
    VideoStart() = default;
    ~VideoStart() { Release(); }
    VideoStart(const VideoStart&) = delete;
    VideoStart& operator=(const VideoStart&) = delete;

    // Empty when a display server answered; else why not.
    std::string Open()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return std::string("SDL video: ") + SDL_GetError();
        mHeld = true;
        const std::string driver = Driver();
        // Without a display server SDL falls back to a driver that draws nowhere; a window
        // there would run unseen.
        if (!IsRealDisplay(driver))
            return "no display server answered; SDL video driver \"" + driver + "\"";
        // Every later start of video (the engine's, the renderer's) takes this driver or fails.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        mDriver = driver;
        return {};
    }
    // Empty when video still runs on the driver Open found.
    std::string Check() const
    {
        const std::string driver = Driver();
        return driver == mDriver
                   ? std::string()
                   : "the display went away while the game started; SDL video driver \"" + driver + "\"";
    }
    void Release()
    {
        if (mHeld)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        mHeld = false;
    }
    static bool IsRealDisplay(const std::string& driver)
    {
        return !driver.empty() && driver != "offscreen" && driver != "dummy";
    }

  private:
    static std::string Driver() { return SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : ""; }
    bool mHeld = false;
    std::string mDriver;
};

// Turns the stop signals into the window's close: SDL's handlers are not installed where
// ours are, and SIGHUP has none of SDL's. A thread waits on the signals' pipe and sends the
// quit event, which the loop handles as a closed window (the shutdown writes everything).
class WindowStopWatch
{
  public:
    WindowStopWatch()
    {
        int fds[2] = {-1, -1};
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        mEndRead = fds[0];
        mEndWrite = fds[1];
        mThread = std::thread(
            [this]
            {
                pollfd waits[2] = {{StopSignals::WakeFd(), POLLIN, 0}, {mEndRead, POLLIN, 0}};
                for (;;)
                {
                    if (::poll(waits, 2, -1) < 0)
                        continue;
                    if (waits[1].revents)
                        return;
                    if (waits[0].revents)
                    {
                        SDL_Event quit = {};
                        quit.type = SDL_QUIT;
                        SDL_PushEvent(&quit);
                        return;
                    }
                }
            });
    }
    ~WindowStopWatch()
    {
        if (mEndWrite >= 0)
        {
            const char c = 'e';
            const ssize_t written = ::write(mEndWrite, &c, 1);
            (void)written;
        }
        if (mThread.joinable())
            mThread.join();
        for (int fd : {mEndRead, mEndWrite})
            if (fd >= 0)
                ::close(fd);
    }
    WindowStopWatch(const WindowStopWatch&) = delete;
    WindowStopWatch& operator=(const WindowStopWatch&) = delete;

  private:
    int mEndRead = -1, mEndWrite = -1;
    std::thread mThread;
};
} // namespace

int RunWindow(const Config& config, std::ostream& err)
{
    if (!HasDisplay())
    {
        NoDisplay(err, "neither DISPLAY nor WAYLAND_DISPLAY is set");
        return 1;
    }
    // Before SDL starts, so that SDL leaves SIGINT and SIGTERM to these.
    const StopSignals signals;
    VideoStart video;
    if (const std::string why = video.Open(); !why.empty())
    {
        NoDisplay(err, why);
        return 1;
    }

    const engine::FolderLock lock(config.docs / LOCK_FILE, OutsideLockDir());
    if (OtherCopyRunning(config, err, lock))
        return 1;
    engine::FolderAccess::CheckWritable(config.docs);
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
    if (const std::string why = video.Check(); !why.empty())
    {
        session.reset();
        NoDisplay(err, why);
        return 1;
    }
    // The engine holds video now.
    video.Release();
    if (const engine::Status prepared = PreparePlatform(config.settings); !prepared)
    {
        err << "quillomat: " << prepared.Message() << "\n";
        return 1;
    }
    session->StartServices();
    // A signal during the start-up is answered by the loop's first pump.
    const WindowStopWatch watch;
    StartApplication();
    session->Engine().RunWindowLoop();
    return 0;
}
} // namespace app
