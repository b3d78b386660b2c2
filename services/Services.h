#pragma once

#include "services/AnalyticsClient.h"
#include "services/FacebookClient.h"
#include "services/GameNetworkClient.h"
#include "services/LocalNotificationClient.h"
#include "services/PushClient.h"
#include "services/StoreClient.h"

#include <filesystem>
#include <memory>
#include <string>

namespace services
{
// The clients of the outside services for one run. Made once by the start-up code, before
// the game's modules load (the push client starts while they do), and destroyed before the
// engine: the desktop clients hold frame listeners and timers of the current engine.
struct Services
{
    std::unique_ptr<AnalyticsClient> analytics;
    std::unique_ptr<PushClient> push;
    std::unique_ptr<GameNetworkClient> gameNetwork;
    std::unique_ptr<FacebookClient> facebook;
    // Local notifications and the icon's badge, with the notification that launched the run.
    std::unique_ptr<LocalNotificationClient> notifications;
    std::unique_ptr<StoreClient> store;
};

// The services of this run; set by whoever owns them (start-up code or a test).
Services& Current();
bool HasCurrent();
void SetCurrent(Services* services);

struct DesktopOptions
{
    // Where the clients keep their records (analytics queue, push tags, "gamenet.db",
    // "notifications.json").
    std::filesystem::path documentsDir;
    // http(s) address that analytics batches are posted to; empty keeps them on disk only.
    std::string analyticsCollectorUrl;
    // Where Facebook's web dialogs live ("https://www.facebook.com/dialog/"); the dialog's
    // name is appended.
    std::string facebookDialogUrl;
};

// Clients that do the job on this machine. They use engine::Current() (frame listeners,
// alerts, the overlay layer), which must outlive them.
std::unique_ptr<Services> MakeDesktopServices(const DesktopOptions& options);
// The clients the desktop shares with the page (services/local), as a web page runs them: the
// same analytics queue and signing (sent with the browser's fetch), game network store and
// Facebook dialogs (in a new tab); reminders kept in the record only, no rating store. Every database commit
// is reported to engine::SafeFile::NoteWritten, so the page's storage copies it. Browser build only.
std::unique_ptr<Services> MakeWebServices(const DesktopOptions& options);
// Clients that record every call in the engine's journal and answer as the driver's
// `service` lines say (HeadlessScript), on the next frame after the call. The local
// notifications are kept in the current engine's documents folder.
std::unique_ptr<Services> MakeHeadlessServices();

// The record of the local notifications in the documents folder.
inline constexpr const char* NOTIFICATIONS_FILE = "notifications.json";
} // namespace services
