#include "services/Services.h"

namespace services
{
// The desktop clients are being written; until they are, the window build records like the
// headless one.
std::unique_ptr<Services> MakeDesktopServices(const DesktopOptions&) { return MakeHeadlessServices(); }
} // namespace services
