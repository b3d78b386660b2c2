/*
 * Creates the game's module singletons in a fixed order and takes them down in reverse. LoadModule
 * loads one module and records its Unload in the list behind Unloaders, so the teardown order
 * follows from the loading order and needs no second list. UnloadModules walks that record
 * backwards and empties it.
 */
#include "app/Modules.h"

#include "app/KeyboardHelper.h"

#include "game/controls/SliderControl.h"
#include "game/core/DeviceHelper.h"
#include "game/core/Helper.h"
#include "game/core/SceneManager.h"
#include "game/libs/RateHelper.h"
#include "game/media/SoundFactory.h"
#include "game/online/AnalyticsHelper.h"
#include "game/online/FacebookHelper.h"
#include "game/online/GameNetworkHelper.h"
#include "game/online/NotificationHelper.h"
#include "game/online/PushNotificationHelper.h"
#include "game/popups/BasePopupFactory.h"
#include "game/popups/ExtremeModeTutPopup.h"
#include "game/popups/FacebookPopupFactory.h"
#include "game/popups/InfoPopupFactory.h"
#include "game/popups/LostPopupFactory.h"
#include "game/popups/PausedPopupFactory.h"
#include "game/popups/TimesUpPopupFactory.h"
#include "game/popups/WonPopupFactory.h"
#include "game/save/AchievementsFactory.h"
#include "game/save/AppStatsHelper.h"
#include "game/save/GameDataHelper.h"
#include "game/save/JsonHelper.h"
#include "game/save/ScoreHelper.h"
#include "game/save/StorageAlert.h"
#include "game/scenes/GameContainerFactory.h"
#include "game/scenes/GameSceneFactory.h"
#include "game/scenes/MenuSceneFactory.h"
#include "game/scenes/ScoreBoardFactory.h"
#include "game/scenes/TimerFactory.h"

#include <vector>

namespace app
{
using namespace game;

namespace
{
// Unload of every loaded module, in load order.
std::vector<void (*)()>& Unloaders()
{
    // A local static exists from the first call on, so it does not depend on the order in which
    // other files' statics are set up.
    static std::vector<void (*)()> unloaders;
    return unloaders;
}

// Records the unloader after Load returns, so a Load that throws leaves no entry for its module.
template <class Module> void LoadModule()
{
    Module::Load();
    Unloaders().push_back(&Module::Unload);
}
} // namespace

// Each module adds its Load() at its own place in this list; the order is part of start-up
// (the push client must start here, before the atlases are built). A commented name is a
// module that is not part of the game yet.
void LoadModules()
{
    // Forgets the old record without running it. A second call would otherwise grow the list from
    // 31 entries to 62 and unload each module twice.
    Unloaders().clear();
    LoadModule<SceneManager>();
    LoadModule<Helper>();
    LoadModule<AchievementsFactory>();
    LoadModule<AppStatsHelper>();
    LoadModule<GameDataHelper>();
    LoadModule<JsonHelper>();
    LoadModule<DeviceHelper>();
    LoadModule<AnalyticsHelper>();
    LoadModule<GameNetworkHelper>();
    LoadModule<NotificationHelper>();
    LoadModule<FacebookHelper>();
    LoadModule<ScoreHelper>();
    LoadModule<SoundFactory>();
    // Loading does not yet listen for keys; that begins with KeyboardHelper::Init.
    LoadModule<KeyboardHelper>();
    LoadModule<RateHelper>();
    LoadModule<PushNotificationHelper>();
    LoadModule<MenuSceneFactory>();
    LoadModule<GameSceneFactory>();
    LoadModule<GameContainerFactory>();
    LoadModule<ScoreBoardFactory>();
    LoadModule<TimerFactory>();
    // Loaded ahead of the factories for the single popups, and therefore unloaded after them.
    LoadModule<BasePopupFactory>();
    LoadModule<LostPopupFactory>();
    LoadModule<PausedPopupFactory>();
    LoadModule<TimesUpPopupFactory>();
    LoadModule<WonPopupFactory>();
    LoadModule<FacebookPopupFactory>();
    LoadModule<InfoPopupFactory>();
    LoadModule<ExtremeModeTutPopup>();
    LoadModule<SliderControl>();
    LoadModule<StorageAlert>();
}

void UnloadModules()
{
    auto& unloaders = Unloaders();
    // Backwards, StorageAlert goes first and SceneManager last, so a module is still there while
    // those loaded after it are unloaded.
    for (auto it = unloaders.rbegin(); it != unloaders.rend(); ++it)
        (*it)();
    // With the list empty, a further call does nothing.
    unloaders.clear();
}
} // namespace app
