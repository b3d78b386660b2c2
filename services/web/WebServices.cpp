#include "services/Services.h"

#include "services/local/LocalServices.h"
#include "services/web/WebNotificationClient.h"

#include "engine/platform/SafeFile.h"

#include <sqlite3.h>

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

    auto s = MakeLocalServices(options, "web");
    s->notifications = std::make_unique<WebNotificationClient>(options.documentsDir / NOTIFICATIONS_FILE);
    return s;
}
} // namespace services
