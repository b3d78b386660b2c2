#pragma once

namespace engine
{
// The page's side of DeferredAssets. The page (app/web/page.js) downloads the files its
// first screen draws before the program starts and the rest after the first frame, as a
// later package mounted into the same asset tree; it reports the package's arrival through
// the exported quillomat_assets_arrived. While a call waits for it, the page shows its
// loading screen over the canvas.
class BrowserAssets
{
  public:
    // Before the engine starts: expects the later package if the page says one is coming.
    static void Install();
};
} // namespace engine
