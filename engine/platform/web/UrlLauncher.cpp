#include "engine/platform/UrlLauncher.h"

#include <emscripten.h>

namespace engine
{
void LaunchUrl(const std::string& url)
{
    // A new tab that cannot reach back into the game's page (noopener); the address goes in
    // as a string argument, never as script text.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
}
} // namespace engine
