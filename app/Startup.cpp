#include "app/Startup.h"

#include "app/KeyboardHelper.h"
#include "app/Modules.h"
#include "game/core/DeviceHelper.h"
#include "game/core/Helper.h"
#include "game/core/SceneManager.h"
#include "game/libs/RateHelper.h"
#include "game/media/Sheets.h"
#include "game/media/SoundFactory.h"
#include "game/online/AnalyticsHelper.h"
#include "game/online/FacebookHelper.h"
#include "game/online/GameNetworkHelper.h"
#include "game/online/NotificationHelper.h"
#include "game/save/AppStatsHelper.h"
#include "game/save/Settings.h"
#include "game/save/StorageAlert.h"

#include "engine/system/Engine.h"

#include <iostream>
#include <system_error>

namespace app
{
namespace
{
// Written by the asset generator beside a copy of the game's font.
constexpr const char* FONT_TABLE = "fonts/fonts.json";
} // namespace

engine::Status PreparePlatform(const std::filesystem::path& settingsFile)
{
    auto& engine = engine::Current();
    const auto fonts = engine.GetFiles().Asset(FONT_TABLE);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fonts, ec) || !engine.GetFonts().RegisterFromFile(fonts))
        std::cerr << "quillomat: no font table at " << fonts.string() << "; texts will not be drawn\n";
    game::Settings::Load();
    return game::Settings::Get().LoadFile(settingsFile);
}

void RunStartupRoutine()
{
    auto& engine = engine::Current();

    // 1. Positions are given in the first-generation graphics mode.
    game::V1_COMPATIBLE = true;

    // 2. Every module, in its fixed order (the push client starts while its module loads).
    LoadModules();

    // 3 and 4. The two atlases; a broken asset tree still lets the game start, with empty atlases.
    game::Sheets::Load();
    if (const engine::Status atlases = game::Sheets::Get().LoadAtlases(); !atlases)
        std::cerr << "quillomat: atlas: " << atlases.Message() << "\n";

    // 5.
    engine.GetDevice().HideStatusBar();

    // 6. The installation report, with the same application id the logins use.
    game::FacebookHelper::Get().ReportInstall();

    // 7. Before every step that asks which platform the game runs on.
    game::DeviceHelper::Get().Init();

    // 8.
    game::AnalyticsHelper::Get().Init();

    // 9. Every start replaces the reminders, counted from now.
    game::NotificationHelper::Get().Init();

    // 10. Its start-event listener reconnects a player who connected before.
    game::GameNetworkHelper::Get().Initialize();

    // 11. Before the main screen, which starts the menu music.
    game::SoundFactory::Get().LoadSounds();

    // 12. Today's run for the daily streak.
    game::AppStatsHelper::Get().CheckRuns();

    // 13.
    game::SceneManager::Get().CreateMenuScene();

    // Progress that cannot be kept is told once there is a screen to tell it on.
    game::StorageAlert::Get().Init();

    // Keyboard play, once there is a screen to play on.
    KeyboardHelper::Get().Init();

    // 14. Its listener counts this start at the application-start event after the routine.
    game::RateHelper::Get().Init();
}

void StartApplication()
{
    RunStartupRoutine();
    engine::Current().GetAppEvents().Emit(engine::AppEvent::Start);
}

void ShutdownModules()
{
    UnloadModules();
    game::Sheets::Unload();
    game::Settings::Unload();
    game::V1_COMPATIBLE = false;
}
} // namespace app
