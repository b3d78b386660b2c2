#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <string>

namespace app
{
// What the platform reads before any game code runs: the fonts of the asset tree (the game's
// font under the names the game asks for) and the settings file. Needs the current engine.
// Fails when the settings cannot be read; the game must not start then, since its account
// identifiers and addresses would all be empty.
engine::Status PreparePlatform(const std::filesystem::path& settingsFile);

// The start-up routine, once per process, before the first frame: modules, atlases, status
// bar, the services and the first main screen, in their fixed order.
void RunStartupRoutine();

// The routine followed by the application's start event: what launching the game does.
// The caller then runs the first frame (the driver's `start`, or the window loop).
void StartApplication();

// Takes every game module down again (in-process runs and tests), before their engine goes.
void ShutdownModules();
} // namespace app
