#pragma once

#include <string>

namespace services
{
// Base64 of the HMAC-SHA256 digest of `body` under `key`: the Authorization header of an
// analytics delivery.
std::string HmacSha256Base64(const std::string& key, const std::string& body);
// 32 random hexadecimal digits from the system's generator (never the game's seeded one).
std::string RandomHex32();
} // namespace services
