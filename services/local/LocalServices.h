#pragma once

#include "services/Services.h"

#include <memory>
#include <string>

namespace services
{
// The clients that a desktop window and a web page share, kept in the documents folder: the
// analytics queue (its events say `platform`), the push tags, the game network store, the
// Facebook web dialogs and no rating store. The notifications are left empty: each platform
// shows reminders its own way and sets its client.
std::unique_ptr<Services> MakeLocalServices(const DesktopOptions& options, std::string platform);
} // namespace services
