#pragma once

#include <string>
#include <string_view>

namespace engine
{
// Percent-encodes every byte but RFC 3986's unreserved characters (letters, digits, "-._~"),
// so the result is safe as a query key or value whatever the text holds.
std::string PercentEncode(const std::string& text);

// Undoes form encoding in one left-to-right pass: "+" becomes a space and a well-formed %XX its
// byte; anything else (a "%" without two hex digits after it) stays as it is. A decoded "%2B"
// is never looked at again, so it stays a plus sign.
std::string FormDecode(std::string_view text);

// The value of one hexadecimal digit (either case), or -1 for any other character.
int HexDigitValue(char c);
} // namespace engine
