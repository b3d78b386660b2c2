#include "engine/platform/web/BrowserAssets.h"

#include "engine/platform/DeferredAssets.h"

#include <emscripten.h>

// The page-side half: Module.quillomatAssets, defined by the page's script.
// The blocks are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, quillomat_assets_pending, (), {
    var assets = Module["quillomatAssets"];
    return assets && assets.pending() ? 1 : 0;
});

EM_JS(void, quillomat_assets_waiting, (int waiting), {
    var assets = Module["quillomatAssets"];
    if (assets)
        assets.waiting(waiting !== 0);
});
// clang-format on

namespace engine
{
void BrowserAssets::Install()
{
    if (!quillomat_assets_pending())
        return;
    DeferredAssets::Expect();
    DeferredAssets::SetWaitListener([](bool waiting) { quillomat_assets_waiting(waiting ? 1 : 0); });
}
} // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void quillomat_assets_arrived()
{
    engine::DeferredAssets::MarkArrived();
}
