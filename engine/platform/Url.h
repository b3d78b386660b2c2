#pragma once

#include <string>

namespace engine
{
// Percent-encodes every byte but RFC 3986's unreserved characters (letters, digits, "-._~"),
// so the result is safe as a query key or value whatever the text holds.
std::string PercentEncode(const std::string& text);
} // namespace engine
