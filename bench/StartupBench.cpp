// Start-up as a player or a test suite feels it: the built program, run headless, from the
// process start to the first dump of the main screen and its exit. Each run gets a fresh
// documents folder, so it is a first start (the save file is written, as it is then).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

fs::path ScratchDir()
{
    std::string pattern = (fs::temp_directory_path() / "quillo-startup-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? fs::path(made) : fs::path();
}

// Runs the program once; returns its exit status, or -1 when it could not be started.
int RunOnce(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Startup_HeadlessFirstDump(benchmark::State& state)
{
    const fs::path dir = ScratchDir();
    if (dir.empty())
    {
        state.SkipWithError("no scratch folder");
        return;
    }
    const fs::path script = dir / "start.txt";
    std::ofstream(script) << "start\ndump\nquit\n";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int run = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const fs::path docs = dir / ("docs" + std::to_string(run++));
        state.ResumeTiming();
        const int status = RunOnce({QUILLO_APP_BINARY, "--headless", "--script", script.string(), "--docs",
                                    docs.string(), "--seed", "1", "--date", "2026-01-01 10:00:00"});
        if (status != 0)
        {
            state.SkipWithError(("the program ended with status " + std::to_string(status)).c_str());
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_Startup_HeadlessFirstDump)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
} // namespace
