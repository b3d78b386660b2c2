#include "game/system/Modules.h"

#include "game/popups/BasePopupFactory.h"
#include "game/popups/LostPopupFactory.h"
#include "game/popups/PausedPopupFactory.h"
#include "game/popups/TimesUpPopupFactory.h"
#include "game/popups/WonPopupFactory.h"
#include "game/system/DeviceHelper.h"
#include "game/system/GameDataHelper.h"
#include "game/system/Helper.h"
#include "game/system/JsonHelper.h"
#include "game/system/SceneManager.h"
#include "game/system/SoundFactory.h"

namespace game
{
// Each module adds its Load() at its own place in this list; the order is part of start-up
// (the push client must start here, before the atlases are built). A commented name is a
// module that is not part of the game yet.
void LoadModules()
{
    SceneManager::Load();
    Helper::Load();
    // AchievementsFactory::Load();
    // AppStatsHelper::Load();
    GameDataHelper::Load();
    JsonHelper::Load();
    DeviceHelper::Load();
    // AnalyticsHelper::Load();
    // GameNetworkHelper::Load();
    // NotificationHelper::Load();
    // FacebookHelper::Load();
    // ScoreHelper::Load();
    SoundFactory::Load();
    // RateHelper::Load();
    // PushNotificationHelper::Load();
    // MenuSceneFactory::Load();
    // GameSceneFactory::Load();
    // GameBoardFactory::Load();
    // BoxFactory::Load();
    // CornerFactory::Load();
    // LineFactory::Load();
    // MoveFactory::Load();
    // GameStatusFactory::Load();
    // PlayerFactory::Load();
    // GameContainerFactory::Load();
    // ScoreBoardFactory::Load();
    // TimerFactory::Load();
    BasePopupFactory::Load();
    LostPopupFactory::Load();
    PausedPopupFactory::Load();
    TimesUpPopupFactory::Load();
    WonPopupFactory::Load();
    // FacebookPopupFactory::Load();
    // InfoPopupFactory::Load();
    // ExtremeModeTutPopup::Load();
    // SliderControl::Load();
}
} // namespace game
