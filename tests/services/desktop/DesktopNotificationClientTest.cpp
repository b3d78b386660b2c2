/*
 * Checks that a reminder coming due while the engine runs reaches both the callback passed to the
 * constructor and the listener set later, once each.
 */
#include "services/desktop/DesktopNotificationClient.h"

#include "services/ServicesTestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST(DesktopNotificationClientTest, ShowsEachReminderThatArrivesWhileTheGameRuns)
{
    servicestest::TestEngine eng;
    std::vector<std::string> shown;
    int heard = 0;
    services::DesktopNotificationClient client(eng.Docs() / "notifications.json",
                                               [&](const services::LocalNotification& n)
                                               { shown.push_back(n.alert); });
    client.SetListener([&](const services::LocalNotification&) { ++heard; });
    EXPECT_TRUE(client.Schedule(1, {"Bored? Come play!", 1, "alarm.caf"}));
    // A delay of 1 second falls due at 1000 ms, so 999 must still show nothing.
    eng->StepTo(999);
    EXPECT_TRUE(shown.empty());
    eng->StepTo(1000);
    EXPECT_EQ(shown, (std::vector<std::string>{"Bored? Come play!"}));
    EXPECT_EQ(heard, 1);
}
} // namespace
