#pragma once

#include "app/Config.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace app
{
// One picture on the contact sheet: an image file of <assets>/images/ (name relative to that
// folder, "buttons/btn_resume.png") or one frame of an atlas ("Sheet2/EasyButton").
struct ContactSheetItem
{
    std::string name;
    std::string drawnFile; // asset path actually drawn: the "-HD" copy when the screen calls for it
    int width = 0;         // content units: the file's pixel size, or the frame's untrimmed size
    int height = 0;
    double scale = 1; // below 1 only for a picture larger than a page, shrunk to fit it
    int page = 0;     // 1-based
};

struct ContactSheet
{
    int status = 0; // the process's exit status: 0, 1 when a page cannot be written, 2 for an asset
    std::vector<ContactSheetItem> items;
    std::vector<std::filesystem::path> pages; // written in this order
};

// Draws every base image file of the asset tree (not the "-HD" copies, which the engine picks
// itself when the screen calls for them) and every frame of both atlases, each at its own
// size with its name and size beneath, on a grey checkerboard, through a fresh headless engine
// at the configured screen size. Pages of that size are written beside `file`: "sheet.png"
// gives "sheet-1.png", "sheet-2.png", ... A picture larger than a page is shrunk to fit and
// its label says so. Leaves no module loaded and no engine current.
ContactSheet RenderContactSheet(const Config& config, const std::filesystem::path& file, std::ostream& err);

// The file of page `page` (1-based) for the name given on the command line.
std::filesystem::path ContactSheetPage(const std::filesystem::path& file, int page);
} // namespace app
