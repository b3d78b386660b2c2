#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine
{
// Decimal numbers as text, the same on every platform and in every locale: the desktop's and
// the browser's C++ libraries differ in what they offer for floating point, so the program
// uses these instead.
//
// ParseDecimal takes exactly an optional '-', digits with at most one '.', and an optional
// exponent ('e' or 'E', an optional sign, digits); at least one digit before the exponent.
// Nothing else: no spaces, '+', hexadecimal, "inf" or "nan". Values beyond the double range
// are refused too.
std::optional<double> ParseDecimal(std::string_view text);

// The shortest text that reads back as exactly `value`, fixed or exponent form, whichever is
// shorter (fixed on a tie), as printf would write them ("0.5", "100", "1e+21", "1e-05").
std::string ShortestDecimal(double value);
} // namespace engine
