#pragma once

#include "game/core/Singleton.h"

#include <array>
#include <cstdint>

namespace services
{
class LocalNotificationClient;
}

namespace game
{
// Reminders that bring the player back: at every start the badge on the application's icon
// goes back to 0, every reminder scheduled before is cancelled, and six new ones are
// scheduled, counted from this start, each with a text picked at random.
class NotificationHelper
{
    QUILLO_SINGLETON(NotificationHelper)
  public:
    static constexpr int64_t DAY_SECONDS = 86400;
    // Days after the start at which the reminders fall, in order.
    static constexpr std::array<int64_t, 6> REMINDER_DAYS = {2, 9, 15, 21, 28, 56};
    static constexpr const char* SOUND = "alarm.caf";
    static constexpr std::array<const char*, 7> MESSAGES = {
        "Hey we miss you! Come try to beat your high score",
        "Your high score isn't all that high. Care to give it another go?",
        "What the fun! Come play!",
        "Quillomat Quillomat.. come and play :)",
        ":). Looks like someone beat your high score",
        "I know you're bored. Let's give this thing another go",
        "Bored? Come play!",
    };

    ~NotificationHelper();

    // Badge to 0, every scheduled reminder cancelled, the six reminders scheduled with the
    // badge numbers 1 to 6, and a listener that takes one off the badge for each reminder
    // that arrives while the game runs (never below 0). Without a notification client it
    // does nothing.
    void Init();

  private:
    // The client whose arrivals this module listens to.
    services::LocalNotificationClient* mListenedTo = nullptr;
};
} // namespace game
