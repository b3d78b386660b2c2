#pragma once

#include "engine/core/Result.h"

#include <string>

namespace app
{
// The driver's `service NAME ARGS`: how a headless outside service answers from now on.
//   gamenet player ALIAS | gamenet player none
//   facebook login ok|cancel     facebook friends ID,ID,...     facebook dialog TEXT
//   facebook request ok|error    url
// `args` is the rest of the line after NAME (TEXT is taken verbatim). Refuses a line the
// headless clients do not take.
engine::Status ApplyServiceCommand(const std::string& name, const std::string& args);
} // namespace app
