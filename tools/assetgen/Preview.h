#pragma once

#include <filesystem>

namespace assetgen
{
// Composes mock-ups of the game's screens from a generated asset tree, placing the files as the
// game lays them out (an 800 x 1423 content area), so the art can be judged together as a player
// sees it. Writes preview-game.png, preview-menu.png, preview-won.png, preview-info.png,
// preview-tutorial.png and preview-facebook.png into `outDir`.
void WritePreviews(const std::filesystem::path& assetRoot, const std::filesystem::path& outDir);
} // namespace assetgen
