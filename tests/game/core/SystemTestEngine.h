#pragma once

#include "support/TestEngine.h"

#include <cstdint>
#include <string>

namespace systemtest
{
// A headless engine on the generated assets with its own documents folder, current for the
// life of the object, on a screen and device model the test names.
class TestEngine : public testsupport::TestEngine
{
  public:
    explicit TestEngine(int screenW = 640, int screenH = 1136, const std::string& model = "Desktop",
                        uint64_t seed = 1)
        : testsupport::TestEngine("quillo-system")
    {
        engine::EngineConfig cfg;
        cfg.screenWidth = screenW;
        cfg.screenHeight = screenH;
        cfg.model = model;
        cfg.seed = seed;
        Start(cfg);
    }
};
} // namespace systemtest
