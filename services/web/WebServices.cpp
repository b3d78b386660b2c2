#include "services/Services.h"

#include "services/DeviceStoreClient.h"
#include "services/desktop/DesktopAnalyticsClient.h"
#include "services/desktop/DesktopFacebookClient.h"
#include "services/desktop/DesktopGameNetworkClient.h"
#include "services/desktop/DesktopPushClient.h"
#include "services/web/WebNotificationClient.h"

#include "engine/platform/SafeFile.h"

#include <sqlite3.h>

#include <system_error>

namespace services
{
namespace
{
// Runs as a transaction commits, before the database file is whole again: the flush it asks
// for waits until the current work has returned to the page.
int OnCommit(void*)
{
    engine::SafeFile::NoteWritten();
    return 0; // 0: the commit goes ahead
}

int WatchCommits(sqlite3* db, const char**, const struct sqlite3_api_routines*)
{
    sqlite3_commit_hook(db, &OnCommit, nullptr);
    return SQLITE_OK;
}
} // namespace

std::unique_ptr<Services> MakeWebServices(const DesktopOptions& options)
{
    // Every database opened from here on (the game network's, the rating record) tells the
    // page's storage of each commit, as the files written through SafeFile do.
    static const bool watching =
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&WatchCommits)) == SQLITE_OK;
    (void)watching;

    const auto& docs = options.documentsDir;
    std::error_code ec;
    std::filesystem::create_directories(docs, ec);
    auto s = std::make_unique<Services>();

    DesktopAnalyticsClient::Options analytics;
    analytics.queueFile = docs / "analytics-queue.jsonl";
    analytics.userIdFile = docs / "analytics-user";
    analytics.collectorUrl = options.analyticsCollectorUrl;
    analytics.platform = "web";
    s->analytics = std::make_unique<DesktopAnalyticsClient>(std::move(analytics));

    s->push = std::make_unique<DesktopPushClient>(docs / "push-tags.json");
    s->gameNetwork = std::make_unique<DesktopGameNetworkClient>(docs / "gamenet.db");
    s->facebook = std::make_unique<DesktopFacebookClient>(options.facebookDialogUrl);
    s->notifications = std::make_unique<WebNotificationClient>(docs / NOTIFICATIONS_FILE);
    s->store = std::make_unique<DeviceStoreClient>();
    return s;
}
} // namespace services
