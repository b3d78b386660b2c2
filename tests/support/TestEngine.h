#pragma once

#include "engine/system/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// What every suite needs to run code on a real engine: a scratch documents folder and a
// headless engine on the generated assets, made current. Layer fixtures build on these.
namespace testsupport
{
constexpr double FRAME_MS = 1000.0 / 60.0;

// A fresh folder under the system's temporary directory, removed with all it holds when the
// object goes. Failing to make one throws, so a fixture that holds one never runs its test
// against an empty path (which would write into the working directory).
class TempDir
{
  public:
    explicit TempDir(const std::string& stem = "quillo-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder for " + stem);
        mPath = pattern;
    }
    ~TempDir() { Remove(); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Moving hands the folder over; the one moved from owns nothing and removes nothing.
    TempDir(TempDir&& other) noexcept : mPath(std::exchange(other.mPath, {})) {}
    TempDir& operator=(TempDir&& other) noexcept
    {
        if (this != &other)
        {
            Remove();
            mPath = std::exchange(other.mPath, {});
        }
        return *this;
    }

    const std::filesystem::path& Path() const { return mPath; }

  private:
    void Remove()
    {
        if (mPath.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }

    std::filesystem::path mPath;
};

// `base` as a headless engine on the generated assets with `docs` as its documents folder;
// the screen, model, platform, seed and dates stay as `base` has them.
inline engine::EngineConfig HeadlessConfig(const std::filesystem::path& docs, engine::EngineConfig base = {})
{
    base.headless = true;
    base.assetDir = QUILLO_ASSET_DIR;
    base.documentsDir = docs;
    return base;
}

// A headless engine on its own temporary documents folder, current while it runs. Start
// again for a new run of the program on the same folder; the folder goes with the object.
class TestEngine
{
  public:
    // Only the folder; Start makes the engine (so a test can put files there first).
    explicit TestEngine(const std::string& stem = "quillo-test") : mStem(stem), mDocs(stem) {}
    TestEngine(const std::string& stem, const engine::EngineConfig& config) : TestEngine(stem)
    {
        Start(config);
    }
    ~TestEngine() { Stop(); }
    TestEngine(const TestEngine&) = delete;
    TestEngine& operator=(const TestEngine&) = delete;

    // Replaces any running engine with one on `config` (headless, assets and documents set
    // here), and makes it current.
    void Start(const engine::EngineConfig& config = {}) { Start(config, Docs()); }
    // The same on another documents folder (one inside Docs(), say, that does not exist yet).
    void Start(const engine::EngineConfig& config, const std::filesystem::path& docs)
    {
        Stop();
        mEngine = engine::Engine::Create(HeadlessConfig(docs, config)).Value();
        engine::SetCurrent(mEngine.get());
    }
    void Stop()
    {
        mEngine.reset();
        engine::SetCurrent(nullptr);
    }
    // Stops the engine and swaps the documents folder for a new empty one: the next Start
    // is a first run on a fresh install.
    void NewFolder()
    {
        Stop();
        mDocs = TempDir(mStem);
    }
    bool Running() const { return mEngine != nullptr; }

    // Pointer-like, as the unique_ptr it replaces in the fixtures: constness stays on the holder.
    engine::Engine& operator*() const { return *mEngine; }
    engine::Engine* operator->() const { return mEngine.get(); }
    engine::Engine* get() const { return mEngine.get(); }
    const std::filesystem::path& Docs() const { return mDocs.Path(); }

    void Frame() { mEngine->Advance(FRAME_MS); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    // The journal since the last drain, whole or only the entries whose first element is `kind`.
    nlohmann::json Drain() { return mEngine->GetJournal().Drain(); }
    std::vector<nlohmann::json> Drain(const std::string& kind) { return Entries(Drain(), kind); }

    static std::vector<nlohmann::json> Entries(const nlohmann::json& log, const std::string& kind)
    {
        std::vector<nlohmann::json> found;
        for (const auto& entry : log)
            if (entry.is_array() && !entry.empty() && entry[0] == kind)
                found.push_back(entry);
        return found;
    }

  private:
    std::string mStem;
    TempDir mDocs; // declared first: it outlives the engine that writes into it
    std::unique_ptr<engine::Engine> mEngine;
};
} // namespace testsupport
