#pragma once

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace servicestest
{
// A headless engine with its own documents folder, current for the life of the object.
// The folder can be kept for a following "run" (Restart), as a new start of the program.
class TestEngine
{
  public:
    TestEngine()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillo-services-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "no temporary folder";
        mDocs = pattern;
        Restart();
    }
    ~TestEngine()
    {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(mDocs, ignored);
    }
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    void Stop()
    {
        mEngine.reset();
        engine::SetCurrent(nullptr);
    }
    void Restart()
    {
        Stop();
        engine::EngineConfig cfg;
        cfg.headless = true;
        cfg.assetDir = QUILLO_ASSET_DIR;
        cfg.documentsDir = mDocs;
        mEngine = std::make_unique<engine::Engine>(cfg);
        engine::SetCurrent(mEngine.get());
    }

    engine::Engine& operator*() { return *mEngine; }
    engine::Engine* operator->() { return mEngine.get(); }
    const std::filesystem::path& Docs() const { return mDocs; }

    // One frame at 60 frames a second.
    void Frame() { mEngine->Advance(1000.0 / 60.0); }

    // Journal entries since the last call whose first element is `kind`.
    std::vector<nlohmann::json> Drain(const std::string& kind)
    {
        std::vector<nlohmann::json> out;
        for (auto& entry : mEngine->GetJournal().Drain())
            if (entry.is_array() && !entry.empty() && entry[0] == kind)
                out.push_back(entry);
        return out;
    }

  private:
    std::filesystem::path mDocs;
    std::unique_ptr<engine::Engine> mEngine;
};
} // namespace servicestest
