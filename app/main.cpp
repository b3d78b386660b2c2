#include "app/Application.h"
#include "app/Config.h"
#include "app/ContactSheet.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::filesystem::path Executable(const char* argv0)
{
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self;
    // Without a readable /proc link, argv[0] is taken relative to the working directory; the error
    // code keeps a failure from throwing.
    return std::filesystem::absolute(argv0, ec);
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    auto config = app::ParseCommandLine(args);
    if (!config)
    {
        std::cerr << "quillomat: " << config.Message() << "\nTry quillomat --help.\n";
        return 2;
    }
    if (config->help)
    {
        std::cout << app::Usage();
        return 0;
    }
    if (config->version)
    {
        std::cout << app::VersionLine() << "\n";
        return 0;
    }
    if (const engine::Status resolved = app::ResolvePaths(*config, Executable(argv[0])); !resolved)
    {
        std::cerr << "quillomat: " << resolved.Message() << "\n";
        return 2;
    }
    if (!config->headless)
        return app::RunWindow(*config, std::cerr);

    // No window and no sound card: screenshots render offscreen, the mixer opens nothing.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!config->contactSheet.empty())
    {
        const auto sheet = app::RenderContactSheet(*config, config->contactSheet, std::cerr);
        for (const auto& page : sheet.pages)
            std::cout << page.string() << "\n";
        return sheet.status;
    }
    if (config->script == "-")
        return app::RunHeadless(*config, STDIN_FILENO, std::cout, std::cerr);
    // Non-blocking: a FIFO with no writer yet opens at once, and its wait for a writer is the
    // driver's, which a stop signal ends.
    const int script = ::open(config->script.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (script < 0)
    {
        std::cerr << "quillomat: cannot read the script " << config->script << " (" << std::strerror(errno)
                  << ")\n";
        return 2;
    }
    // A folder opens as a stream that reads nothing, which would run no line and succeed.
    struct stat info = {};
    if (::fstat(script, &info) == 0 && S_ISDIR(info.st_mode))
    {
        ::close(script);
        std::cerr << "quillomat: the script " << config->script << " is a folder, not a file\n";
        return 2;
    }
    const int status = app::RunHeadless(*config, script, std::cout, std::cerr);
    ::close(script);
    return status;
}
