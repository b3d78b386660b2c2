#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen
{
// The application icon in the freedesktop hicolor sizes, under the asset root as
// icons/hicolor/NxN/apps/quillomat.png (installed from there, and the window's icon).
const std::vector<int>& IconSizes();
std::string IconPath(int size);
void WriteIcons(const std::filesystem::path& root);
} // namespace assetgen
