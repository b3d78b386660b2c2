/*
 * Gives each test its own headless engine and temporary documents folder, and makes that engine
 * the current one until TearDown destroys it and deletes the folder.
 */
#pragma once

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::test
{
// A fresh headless engine on the generated assets, with its own documents folder, made
// current for the test.
class HeadlessEngineTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-runtime-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDocs = pattern;
        MakeEngine(EngineConfig{});
    }

    void TearDown() override
    {
        mEngine.reset();
        SetCurrent(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(mDocs, ec);
    }

    // Overrides three fields of cfg whatever the caller set. A test may call it again: the old
    // engine goes first, taking its objects along, and the documents folder stays.
    void MakeEngine(EngineConfig cfg)
    {
        mEngine.reset();
        cfg.headless = true;
        cfg.assetDir = QUILLO_ASSET_DIR;
        cfg.documentsDir = mDocs;
        mEngine = std::make_unique<Engine>(cfg);
        SetCurrent(mEngine.get());
    }

    Engine& Eng() { return *mEngine; }
    double Now() { return mEngine->GetClock().NowMs(); }
    // Time of frame k in ms: Frame(3) is 50.
    static double Frame(int k) { return k * 1000.0 / 60; }

    std::filesystem::path mDocs;
    std::unique_ptr<Engine> mEngine;
};
} // namespace engine::test
