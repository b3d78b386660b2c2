#include "game/online/NotificationHelper.h"

#include "services/Services.h"

#include "engine/system/Engine.h"

#include <algorithm>

namespace game
{
QUILLO_SINGLETON_IMPL(NotificationHelper)

namespace
{
services::LocalNotificationClient* Client()
{
    return services::HasCurrent() ? services::Current().notifications.get() : nullptr;
}
} // namespace

NotificationHelper::~NotificationHelper()
{
    // A replaced module leaves the client without its listener; a client of another run is
    // not this module's to change.
    if (mListenedTo && Client() == mListenedTo)
        mListenedTo->SetListener({});
}

void NotificationHelper::Init()
{
    auto* client = Client();
    if (!client)
        return;
    client->SetBadge(0);
    client->CancelAll();

    // A platform without a badge reports none; the numbers then start at 1 all the same.
    int badge = client->Badge().value_or(0) + 1;
    auto& random = engine::Current().GetRandom();
    for (const int64_t days : REMINDER_DAYS)
    {
        const char* text =
            MESSAGES[static_cast<size_t>(random.Int(0, static_cast<int>(MESSAGES.size()) - 1))];
        // A reminder the platform refuses is simply missing.
        static_cast<void>(client->Schedule(days * DAY_SECONDS, {text, badge, SOUND}));
        ++badge;
    }

    // Stopping at 0: a reminder that arrives when the badge already shows none leaves none.
    client->SetListener(
        [client](const services::LocalNotification&)
        {
            if (const auto current = client->Badge())
                client->SetBadge(std::max(0, *current - 1));
        });
    mListenedTo = client;
}
} // namespace game
