#pragma once

#include <filesystem>
#include <string>

namespace assetgen
{
// Draws every image and every atlas frame whose name contains `filter` (alternatives separated by
// '|'; all of them when it is empty) side by side on a neutral checkerboard, each labelled with its name and
// size, and writes the result as a PNG for review. Large images are shrunk to fit a cell; `zoom` enlarges
// all.
void WriteContactSheet(const std::filesystem::path& file, const std::string& filter, double zoom);
} // namespace assetgen
