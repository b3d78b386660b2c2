/*
 * Builds a real engine for the length of a test's scope. The constructor makes a fresh folder,
 * fills the configuration from its arguments and makes the engine current; the destructor takes
 * all of this down again. Tests reach the engine itself through the two operators.
 */
#pragma once

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace systemtest
{
// A headless engine on the generated assets with its own documents folder, current for the
// life of the object.
class TestEngine
{
public:
    explicit TestEngine(int screenW = 640, int screenH = 1136, const std::string& model = "Desktop",
                        uint64_t seed = 1)
    {
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and the string
        // then holds the folder's real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-system-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "no temporary folder";
        mDocs = pattern;
        engine::EngineConfig cfg;
        cfg.headless = true;
        cfg.screenWidth = screenW;
        cfg.screenHeight = screenH;
        cfg.model = model;
        cfg.seed = seed;
        cfg.assetDir = QUILLO_ASSET_DIR;
        cfg.documentsDir = mDocs;
        mEngine = std::make_unique<engine::Engine>(cfg);
        engine::SetCurrent(mEngine.get());
    }
    ~TestEngine()
    {
        // The engine goes while it is still the current one, and its folder only afterwards. The
        // error code keeps a failed removal from throwing out of the destructor.
        mEngine.reset();
        engine::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(mDocs, ignored);
    }
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    engine::Engine& operator*() { return *mEngine; }
    engine::Engine* operator->() { return mEngine.get(); }

private:
    std::filesystem::path mDocs;
    std::unique_ptr<engine::Engine> mEngine;
};
} // namespace systemtest
