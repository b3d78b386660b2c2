#pragma once

#include "engine/core/Clock.h"
#include "engine/platform/Platform.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine
{
// What the program tells the engine about the machine and the run: the screen, the folders,
// the device it stands for, the seed and the start time, the window.
struct EngineConfig
{
    bool headless = true;
    int screenWidth = 640; // device pixels, portrait
    int screenHeight = 1136;
    std::filesystem::path assetDir;
    std::filesystem::path documentsDir;
    std::string model = "Desktop";
    std::string platform = "Linux";
    Store store = Store::None;
    uint64_t seed = 1;
    int64_t startEpochSeconds = 0;       // wall-clock time at start
    std::optional<LocalDate> startLocal; // a fixed local date at start (headless --date)
    std::string windowTitle = "";
    std::string windowIcon; // image file of the asset folder shown as the window's icon, if any
    // The window prints console lines and lets the sound libraries talk only when set.
    bool verbose = false;
};
} // namespace engine
