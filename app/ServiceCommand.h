#pragma once

#include <optional>
#include <string>

namespace app
{
// The driver's `service NAME ARGS`: how a headless outside service answers from now on.
//   gamenet player ALIAS | gamenet player none
//   facebook login ok|cancel     facebook friends ID,ID,...     facebook dialog TEXT
//   facebook request ok|error    url
// `args` is the rest of the line after NAME (TEXT is taken verbatim). Returns an error text
// for a line the headless clients do not take, nothing when it was taken.
std::optional<std::string> ApplyServiceCommand(const std::string& name, const std::string& args);
} // namespace app
