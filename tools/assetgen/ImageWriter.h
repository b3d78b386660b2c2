#pragma once

#include "Assets.h"

#include <cairo.h>

#include <filesystem>
#include <string>

namespace assetgen
{
// An owned cairo image surface.
class Surface
{
  public:
    Surface(int width, int height);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    cairo_surface_t* Get() const { return mSurface; }
    int Width() const;
    int Height() const;

  private:
    cairo_surface_t* mSurface = nullptr;
};

// "images/corner.png" -> "images/corner-HD.png": the file the game loads at high pixel density.
std::string HdPath(const std::string& path);

// Draws `draw` on a transparent canvas of width x height content units at `scale` pixels per unit.
std::unique_ptr<Surface> Render(const DrawFn& draw, int width, int height, double scale);

// Writes PNG, or JPEG for a ".jpg" path (flattened onto black; the JPEG images are opaque).
// Creates missing folders. Throws std::runtime_error on failure.
void WriteImageFile(const Surface& surface, const std::filesystem::path& file);

// Renders and writes one image asset and its "-HD" copy under `root`.
void WriteImageAsset(const ImageAsset& asset, const std::filesystem::path& root);

// Keeps the texts baked into one written file (path relative to the asset root, its size in
// content units). Safe to call from every worker thread.
void NoteTexts(const std::string& path, double width, double height, std::vector<TextMark> marks);
// Writes every noted file's texts as JSON, sorted by path:
//   {"images/buttons/btn_resume.png": {"size": [236, 150],
//     "texts": [{"text": "RESUME", "size": 31.5, "ink": [x, y, w, h], "within": [x, y, w, h] | null}]}}
// All in the file's content units. The layout tests read it to judge baked-in text.
void WriteTextMarks(const std::filesystem::path& file);
} // namespace assetgen
