#include "engine/platform/UrlLauncher.h"

#include <iostream>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine
{
void LaunchUrl(const std::string& url)
{
    // No shell: the address is one argument of xdg-open, so nothing in it is interpreted.
    // The argument vector is built before fork; the child only calls exec and _exit.
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    const pid_t child = fork();
    if (child < 0)
    {
        std::cerr << "cannot start xdg-open\n";
        return;
    }
    if (child == 0)
    {
        // Fork again so that the browser launcher is adopted by init and never left a zombie.
        const pid_t grandchild = fork();
        if (grandchild == 0)
        {
            execvp(argv[0], argv);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}
} // namespace engine
