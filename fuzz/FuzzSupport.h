#pragma once

// What every fuzz target shares: a scratch folder for the files under test (in memory where
// the machine has /dev/shm, so the saves' flushes cost nothing) and a headless engine on it.

#include "engine/system/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

namespace fuzzsupport
{
// Stops the run with the broken promise named: the input that broke it is kept.
inline void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

inline std::filesystem::path ScratchFolder(const char* stem)
{
    std::error_code ec;
    std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
    {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

// Empties the folder, so no input sees what an earlier one left behind.
inline void Clear(const std::filesystem::path& folder)
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

inline void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A headless engine on `docs`, current for the life of the object.
class Engine
{
  public:
    explicit Engine(const std::filesystem::path& docs)
    {
        engine::EngineConfig config;
        config.headless = true;
        config.seed = 1;
        config.documentsDir = docs;
        config.assetDir = QUILLO_ASSET_DIR;
        mEngine = engine::Engine::Create(config).Value();
        engine::SetCurrent(mEngine.get());
    }
    ~Engine()
    {
        mEngine.reset();
        engine::SetCurrent(nullptr);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    engine::Engine& operator*() { return *mEngine; }

  private:
    std::unique_ptr<engine::Engine> mEngine;
};
} // namespace fuzzsupport
