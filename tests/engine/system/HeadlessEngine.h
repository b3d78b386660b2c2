#pragma once

#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace engine::test
{
// A fresh headless engine on the generated assets, with its own documents folder, made
// current for the test.
class HeadlessEngineTest : public ::testing::Test
{
  protected:
    void SetUp() override { MakeEngine(EngineConfig{}); }
    void TearDown() override { mEngine.Stop(); }

    // A new engine on `cfg` in place of the running one, on the same documents folder.
    void MakeEngine(const EngineConfig& cfg) { mEngine.Start(cfg); }

    Engine& Eng() { return *mEngine; }
    double Now() { return mEngine->GetClock().NowMs(); }
    static double Frame(int k) { return k * testsupport::FRAME_MS; }

    testsupport::TestEngine mEngine{"quillo-runtime"};
};
} // namespace engine::test
