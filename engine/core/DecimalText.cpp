#include "engine/core/DecimalText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace engine
{
namespace
{
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads `text` (already checked against the grammar) in the classic locale, so a process
// locale with a decimal comma changes nothing.
std::optional<double> ReadClassic(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    if (in.fail() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string Format(const char* format, int precision, double value)
{
    char buf[400]; // %f of the largest double is 309 digits
    const int n = std::snprintf(buf, sizeof buf, format, precision, value);
    return n > 0 && n < static_cast<int>(sizeof buf) ? std::string(buf, static_cast<size_t>(n))
                                                     : std::string();
}

// printf formats with '.' whatever the process locale says; a locale with a decimal comma
// would write ',' (the program sets none, but a library might).
std::string WithPoint(std::string text)
{
    std::replace(text.begin(), text.end(), ',', '.');
    return text;
}
} // namespace

std::optional<double> ParseDecimal(std::string_view text)
{
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && text[i] == '-')
        ++i;
    size_t digits = 0;
    while (i < n && IsDigit(text[i]))
        ++i, ++digits;
    if (i < n && text[i] == '.')
    {
        ++i;
        while (i < n && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exponent = 0;
        while (i < n && IsDigit(text[i]))
            ++i, ++exponent;
        if (exponent == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    return ReadClassic(std::string(text));
}

std::string ShortestDecimal(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    // The fewest significant digits that read back exactly (17 always do).
    int digits = 1;
    std::string exp;
    for (; digits <= 17; ++digits)
    {
        exp = WithPoint(Format("%.*e", digits - 1, value));
        if (ReadClassic(exp) == value)
            break;
    }
    // The same digits in fixed form: as many decimals as the digits reach below the point.
    const size_t e = exp.find('e');
    const int exponent = e == std::string::npos ? 0 : std::atoi(exp.c_str() + e + 1);
    const std::string fixed = WithPoint(Format("%.*f", std::max(0, digits - 1 - exponent), value));
    return fixed.size() <= exp.size() ? fixed : exp;
}
} // namespace engine
