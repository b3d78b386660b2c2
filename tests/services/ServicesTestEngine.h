#pragma once

#include "support/TestEngine.h"

namespace servicestest
{
// A headless engine with its own documents folder, current for the life of the object.
// The folder can be kept for a following "run" (Restart), as a new start of the program.
class TestEngine : public testsupport::TestEngine
{
  public:
    TestEngine() : testsupport::TestEngine("quillo-services") { Start(); }

    void Restart() { Start(); }
};
} // namespace servicestest
