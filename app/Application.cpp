#include "app/Application.h"

#include "app/Driver.h"
#include "app/ScriptInput.h"
#include "app/Session.h"
#include "app/Startup.h"
#include "app/StopSignals.h"

#include "engine/platform/FolderAccess.h"
#include "engine/platform/FolderLock.h"
#include "engine/system/Engine.h"

#include <csignal>
#include <cstdlib>
#include <ctime>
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
    // An unwritable folder is told to the player; the game runs on from memory.
    static_cast<void>(engine::FolderAccess::CheckWritable(config.docs));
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

    // Fails, saying why, when no display server answered.
    engine::Status Open()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return engine::Error{std::string("SDL video: ") + SDL_GetError()};
        mHeld = true;
        const std::string driver = Driver();
        // Without a display server SDL falls back to a driver that draws nowhere; a window
        // there would run unseen.
        if (!IsRealDisplay(driver))
            return engine::Error{"no display server answered; SDL video driver \"" + driver + "\""};
        // Every later start of video (the engine's, the renderer's) takes this driver or fails.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        mDriver = driver;
        return {};
    }
    // Fails when video no longer runs on the driver Open found.
    engine::Status Check() const
    {
        const std::string driver = Driver();
        if (driver != mDriver)
            return engine::Error{"the display went away while the game started; SDL video driver \"" +
                                 driver + "\""};
        return {};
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
    if (const engine::Status opened = video.Open(); !opened)
    {
        NoDisplay(err, opened.Message());
        return 1;
    }

    const engine::FolderLock lock(config.docs / LOCK_FILE, OutsideLockDir());
    if (OtherCopyRunning(config, err, lock))
        return 1;
    // An unwritable folder is told to the player; the game runs on from memory.
    static_cast<void>(engine::FolderAccess::CheckWritable(config.docs));
    auto cfg = EngineConfigNow(config);
    cfg.headless = false;
    auto made = engine::Engine::Create(cfg);
    if (!made)
    {
        NoDisplay(err, made.Message());
        return 1;
    }
    auto session = std::make_unique<Session>(std::move(made).Value());
    if (const engine::Status still = video.Check(); !still)
    {
        session.reset();
        NoDisplay(err, still.Message());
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
