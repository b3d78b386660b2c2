// The settings file (--settings names any file): loading and every lookup the game makes.
#include "FuzzSupport.h"

#include "game/save/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path folder = fuzzsupport::ScratchFolder("quillo-fuzz-settings");
    const std::filesystem::path file = folder / "settings.json";
    fuzzsupport::WriteFile(file, data, size);
    game::Settings::Load();
    // Damaged input is the point here: a refusal is as good as a load.
    (void)game::Settings::Get().LoadFile(file);
    for (const char* path :
         {"analytics.gameKey", "analytics.secretKey", "analytics.collectorUrl", "facebook.appId",
          "push.appId", "gamenet.leaderboards.easy", "", ".", "a..b", "store.appleId"})
    {
        game::Settings::Get().String(path, "fallback");
        game::Settings::Get().Find(path);
    }
    game::Settings::Unload();
    return 0;
}
