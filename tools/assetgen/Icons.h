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

// The web page's icons, under the asset root as icons/web/NAME (the page's site takes them
// from there; the game never loads them): the tile as the desktop's at 192 and 512 pixels and
// as the favicon, and full-bleed squares with the board at `boardShare` of its size for a
// launcher that cuts its own shape (the maskable icon, the apple-touch-icon).
struct WebIcon
{
    std::string name;
    int size;
    double boardShare; // 0: the rounded tile with its shadow
};
const std::vector<WebIcon>& WebIcons();
void WriteWebIcons(const std::filesystem::path& root);
} // namespace assetgen
