#pragma once

#include <string>

namespace engine
{
// Hands an address that Device::OpenUrl allowed to the platform's browser: xdg-open on the
// desktop (engine/platform/desktop), a new tab in the browser (engine/platform/web). Never
// waits for the page.
void LaunchUrl(const std::string& url);
} // namespace engine
