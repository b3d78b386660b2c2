#pragma once

namespace app
{
// The composition root: creates every game module's singleton, in the start-up order of the
// modules: SceneManager, Helper, AchievementsFactory, AppStatsHelper, GameDataHelper,
// JsonHelper, DeviceHelper, AnalyticsHelper, GameNetworkHelper, NotificationHelper,
// FacebookHelper, ScoreHelper, SoundFactory, KeyboardHelper, RateHelper,
// PushNotificationHelper, MenuSceneFactory, GameSceneFactory, GameContainerFactory,
// ScoreBoardFactory, TimerFactory, BasePopupFactory, LostPopupFactory,
// PausedPopupFactory, TimesUpPopupFactory, WonPopupFactory, FacebookPopupFactory,
// InfoPopupFactory, ExtremeModeTutPopup, SliderControl, StorageAlert.
// Loading only defines the module, except PushNotificationHelper, which starts the push
// client. Calling it again replaces every module with a fresh one.
// A module is added as one line, LoadModule<Name>(), at its place in Modules.cpp.
void LoadModules();
// Unloads what LoadModules loaded, in reverse order: for in-process runs and tests, whose
// modules must not outlive the engine they point into.
void UnloadModules();
} // namespace app
