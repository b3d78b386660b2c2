/*
 * Builds the local services for "linux" and replaces their notification client with the desktop
 * one, its file placed under documentsDir.
 */
#include "services/Services.h"

#include "services/desktop/DesktopNotificationClient.h"
#include "services/local/LocalServices.h"

namespace services
{
std::unique_ptr<Services> MakeDesktopServices(const DesktopOptions& options)
{
    auto s = MakeLocalServices(options, "linux");
    s->notifications = std::make_unique<DesktopNotificationClient>(options.documentsDir / NOTIFICATIONS_FILE);
    return s;
}
} // namespace services
