#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Result.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
// One frame of a sheet, in the sheet's content units. A trimmed frame (its transparent border
// cut away when the sheet was packed) also has its untrimmed size and where the stored
// rectangle sits inside it; it is drawn at the untrimmed size.
struct SheetFrame
{
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool trimmed = false;
    int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;

    int DrawnWidth() const { return trimmed ? sourceWidth : width; }
    int DrawnHeight() const { return trimmed ? sourceHeight : height; }
};

// A frame table: the frames (numbered from 1), the sheet's content size and the name index.
// Loaded from a JSON data file:
//   {"sheetContentWidth":W,"sheetContentHeight":H,
//    "frames":[{"name":..,"x":..,"y":..,"width":..,"height":..[,"sourceX","sourceY",
//               "sourceWidth","sourceHeight"]}, ...]}
class SheetInfo
{
  public:
    static Result<SheetInfo> LoadFile(const std::string& assetPath);

    const std::vector<SheetFrame>& Frames() const { return mFrames; }
    const SheetFrame& Frame(int index) const { return mFrames.at(static_cast<size_t>(index - 1)); }
    int FrameCount() const { return static_cast<int>(mFrames.size()); }
    int SheetContentWidth() const { return mContentW; }
    int SheetContentHeight() const { return mContentH; }
    // The frame number for a name, or nothing when the name is not in the index.
    std::optional<int> GetFrameIndex(const std::string& name) const;
    const std::map<std::string, int>& FrameIndex() const { return mIndex; }

    // Builds a table of `count` equal frames laid side by side (left to right, wrapping rows)
    // over an image of sheetWidth x sheetHeight.
    static SheetInfo Grid(int frameWidth, int frameHeight, int count, int sheetWidth, int sheetHeight);

  private:
    std::vector<SheetFrame> mFrames;
    std::map<std::string, int> mIndex;
    int mContentW = 0, mContentH = 0;
};

// An image file together with its frame table. The "-HD" variant of the image, where the
// screen calls for it and the file exists, is mapped onto the same content units.
class ImageSheet
{
  public:
    ImageSheet(std::string imagePath, SheetInfo info);
    // A sheet cut into equal frames (digit strips, two-frame buttons).
    static std::shared_ptr<ImageSheet> FromGrid(const std::string& imagePath, int frameWidth, int frameHeight,
                                                int count, int sheetWidth, int sheetHeight);

    const std::string& ImagePath() const { return mPath; }
    // The image file used for drawing: the "-HD" variant where the screen calls for it.
    std::string ResolvedImagePath() const;
    // The "-HD" rule for any asset path: "dir/name-HD.ext" when the current engine's screen
    // calls for it and that file exists in the asset folder, otherwise the path itself; and
    // the "-HD" file where the plain one is missing from the asset folder.
    static std::string ResolvePath(const std::string& path);
    const SheetInfo& Info() const { return mInfo; }

  private:
    std::string mPath;
    SheetInfo mInfo;
};

// A named run of frames for a sprite.
struct Sequence
{
    std::string name;
    std::vector<int> frames; // frame numbers of the sheet
    double timeMs = 250;
    int loopCount = 1;
};
} // namespace engine
