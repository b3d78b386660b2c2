/*
 * Percent-encodes text and decodes form-encoded text byte by byte; a literal '+' is encoded as
 * %2B, so the decoder's turning of '+' into a space does not alter encoded text.
 */
#include "engine/platform/Url.h"

#include <cctype>
#include <cstdio>

namespace engine
{
std::string PercentEncode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Unsigned, because isalnum is undefined for negative values and a byte such as 0xC3 must
    // print as %C3.
    for (unsigned char c : text)
    {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else
        {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string FormDecode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '+')
            decoded += ' ';
        else if (c == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
                 HexDigitValue(text[i + 2]) >= 0)
        {
            // "%41" gives 4 * 16 + 1 = 65, 'A'. A cut-off or non-hex escape such as "%4" or "%zz"
            // is kept literally.
            decoded += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        }
        else
            decoded += c;
    }
    return decoded;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace engine
