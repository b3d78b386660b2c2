#pragma once

#include "engine/display/DisplayObject.h"

#include <memory>
#include <string>

namespace engine
{
class ImageSheet;
class Texture;

// An image file drawn at a given display size (content units). When the screen shows at
// least 1.3 device pixels per content unit and "name-HD.ext" exists beside the file, that
// file is drawn instead. Paths are relative to the asset folder. A missing file is reported
// once on stderr and draws nothing; the object still has its size and takes touches.
// An Image can also show one frame of an image sheet, at the frame's (untrimmed) size.
class Image : public DisplayObject
{
  public:
    Image(const std::string& path, double width, double height);
    Image(std::shared_ptr<const ImageSheet> sheet, int frameIndex);

    const std::string& Path() const { return mPath; }
    // The file actually used for drawing (path or its "-HD" variant).
    std::string ResolvedPath() const;
    // The sheet frame shown (1-based), or 0 for an image file.
    int FrameIndex() const { return mSheet ? mFrame : 0; }
    // The sheet the frame comes from, or null for an image file.
    const ImageSheet* Sheet() const { return mSheet.get(); }
    void Draw(RenderContext& ctx) const override;

  private:
    std::string mPath;
    std::shared_ptr<const ImageSheet> mSheet;
    int mFrame = 0;
};
} // namespace engine
