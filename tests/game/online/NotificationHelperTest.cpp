/*
 * Checks the reminders scheduled at a start, the icon badge, and what the push client is started
 * with. StartAt sets up a complete start at a chosen time, and a later StartAt in the same test
 * plays the next launch, whose new client still knows the schedule left by the previous one.
 * Reminders are scheduled by the explicit Init call, whereas the push client is already running
 * once StartAt returns. Time moves either by starting again later or by stepping the engine.
 */
#include "game/online/NotificationHelper.h"
#include "game/online/PushNotificationHelper.h"
#include "game/save/Settings.h"

#include "services/NotificationCenter.h"
#include "services/Services.h"
#include "services/headless/HeadlessPushClient.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using game::NotificationHelper;

constexpr int64_t DAY = 86400;
constexpr int64_t EPOCH = 1714989600; // a morning in May 2024

// Starts of the program on one documents folder, at wall-clock times the test names, with
// the headless notification and push clients.
class NotificationHelperTest : public ::testing::Test
{
  protected:
    void TearDown() override { Stop(); }

    // A start of the program: its services, then the two modules as start-up loads them.
    void StartAt(int64_t epochSeconds, std::optional<nlohmann::json> launchedBy = std::nullopt,
                 uint64_t seed = 1)
    {
        // Ends the previous start, if there is one, so a test can call StartAt as often as it
        // likes.
        Stop();
        engine::EngineConfig cfg;
        cfg.startEpochSeconds = epochSeconds;
        cfg.seed = seed;
        mEngine.Start(cfg);
        game::Settings::Load();
        // A failed ASSERT leaves StartAt but not the test that called it.
        ASSERT_TRUE(
            game::Settings::Get().LoadFile(std::string(QUILLO_SOURCE_DIR) + "/settings/settings.json"));
        mServices = services::MakeHeadlessServices();
        // This has to come before the modules load, because loading PushNotificationHelper starts
        // the push client, which takes the launching notification with it.
        static_cast<services::NotificationCenter&>(*mServices->notifications)
            .SetLaunchNotification(launchedBy);
        services::SetCurrent(mServices.get());
        NotificationHelper::Load();
        game::PushNotificationHelper::Load();
    }
    void Stop()
    {
        // Makes Stop harmless when nothing is running, as TearDown calls it in any case.
        if (!mEngine.Running())
            return;
        // Undoes StartAt in reverse, so modules go while settings, services and engine still
        // exist. The current-services pointer is cleared before its object is destroyed.
        game::PushNotificationHelper::Unload();
        NotificationHelper::Unload();
        game::Settings::Unload();
        services::SetCurrent(nullptr);
        mServices.reset();
        mEngine.Stop();
    }

    // Usable between StartAt and Stop; outside that span mServices is null.
    services::LocalNotificationClient& Client() { return *mServices->notifications; }
    services::HeadlessPushClient& Push()
    {
        return static_cast<services::HeadlessPushClient&>(*mServices->push);
    }
    int64_t Now() { return mEngine->GetClock().TimeSeconds(); }

    testsupport::TestEngine mEngine{"quillo-reminders"};
    std::unique_ptr<services::Services> mServices;
};

TEST_F(NotificationHelperTest, EveryStartClearsTheBadgeAndSchedulesSixRemindersFromThatStart)
{
    StartAt(EPOCH);
    // A badge left over from earlier, so that the 0 below can be put down to Init.
    Client().SetBadge(4);
    NotificationHelper::Get().Init();
    EXPECT_EQ(Client().Badge(), 0);
    ASSERT_EQ(Client().Pending().size(), 6u);

    // A second start on the same day, five hours later: exactly six, all from the second start.
    StartAt(EPOCH + 5 * 3600, std::nullopt, 7);
    NotificationHelper::Get().Init();
    const auto pending = Client().Pending();
    // Guards the loop, which uses the same index for the pending list and REMINDER_DAYS.
    ASSERT_EQ(pending.size(), 6u);
    const std::set<std::string> texts(NotificationHelper::MESSAGES.begin(),
                                      NotificationHelper::MESSAGES.end());
    for (size_t i = 0; i < pending.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Nothing has stepped the engine, so Now() is still the second start. A reminder left from
        // the first one would fall 5 * 3600 = 18000 seconds short.
        EXPECT_EQ(pending[i].dueSeconds - Now(), NotificationHelper::REMINDER_DAYS[i] * DAY);
        EXPECT_EQ(pending[i].notification.badge, static_cast<int>(i) + 1);
        EXPECT_EQ(pending[i].notification.sound, "alarm.caf");
        EXPECT_TRUE(texts.count(pending[i].notification.alert)) << pending[i].notification.alert;
    }
}

TEST_F(NotificationHelperTest, TheTextsAreDrawnFromAllSevenIndependently)
{
    std::set<std::string> seen;
    bool aRepeatInOneStart = false;
    // Forty fixed seeds with six reminders apiece give 240 draws, and the same ones on each run of
    // the test.
    for (uint64_t seed = 1; seed <= 40; ++seed)
    {
        StartAt(EPOCH, std::nullopt, seed);
        NotificationHelper::Get().Init();
        std::set<std::string> thisStart;
        for (const auto& p : Client().Pending())
        {
            seen.insert(p.notification.alert);
            // insert reports false for a text already in the set. One such repeat shows that a
            // text is not taken out of the pool once drawn.
            aRepeatInOneStart |= !thisStart.insert(p.notification.alert).second;
        }
    }
    EXPECT_EQ(seen.size(), NotificationHelper::MESSAGES.size());
    EXPECT_TRUE(aRepeatInOneStart);
}

TEST_F(NotificationHelperTest, SixtyDaysAwayDeliverAllSixAndEachArrivalInARunTakesOneOffTheBadge)
{
    StartAt(EPOCH);
    NotificationHelper::Get().Init();

    // Closed for 60 days: all six arrived meanwhile and the icon shows the last one's number.
    StartAt(EPOCH + 60 * DAY);
    // Checked before Init, which would clear the badge and schedule anew.
    EXPECT_TRUE(Client().Pending().empty());
    EXPECT_EQ(Client().Badge(), 6);
    NotificationHelper::Get().Init();
    EXPECT_EQ(Client().Badge(), 0);

    // Running through the arrivals of the new schedule: one less each time, never below 0.
    Client().SetBadge(2);
    std::vector<int> badges;
    for (const int64_t days : {2, 9, 15})
    {
        // DAY is in seconds and StepTo takes milliseconds: 2 days are 172,800,000.
        mEngine->StepTo(static_cast<double>(days * DAY) * 1000.0);
        // An absent badge is recorded as -1, which cannot pass for a real 0.
        badges.push_back(Client().Badge().value_or(-1));
    }
    // Three arrivals starting from 2: 2 - 1 = 1, 1 - 1 = 0, and the third leaves it at 0.
    EXPECT_EQ(badges, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(Client().Pending().size(), 3u);
}

TEST_F(NotificationHelperTest, ThePushClientStartsWithItsIdAndTheLaunchingNotification)
{
    const nlohmann::json tapped = {{"alert", "Bored? Come play!"}, {"badge", 1}};
    StartAt(EPOCH, tapped);
    EXPECT_TRUE(Push().Started());
    EXPECT_EQ(Push().AppId(), "00000000-0000-4000-8000-000000000000");
    EXPECT_EQ(Push().StartNotification(), tapped);

    StartAt(EPOCH);
    EXPECT_TRUE(Push().Started());
    // The notification belongs to the start it launched and does not carry over to the next one.
    EXPECT_FALSE(Push().StartNotification().has_value());
}
} // namespace
