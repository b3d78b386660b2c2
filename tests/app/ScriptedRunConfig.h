#pragma once

#include "app/Config.h"

#include <filesystem>

// The command line of a reproducible headless run fed from standard input: the generated
// assets, the shipped settings, a fixed seed and date, and the given documents folder.
inline app::Config ScriptedRunConfig(const std::filesystem::path& docs)
{
    app::Config config;
    config.headless = true;
    config.script = "-";
    config.docs = docs;
    config.assets = QUILLO_ASSET_DIR;
    config.settings = std::filesystem::path(QUILLO_SOURCE_DIR) / "settings" / "settings.json";
    config.seed = 1;
    config.date = app::ParseDate("2024-05-06 10:00:00");
    return config;
}
