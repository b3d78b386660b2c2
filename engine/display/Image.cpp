/*
 * Shows a whole image file or one frame of a shared sheet; a non-null sheet decides which, for
 * drawing and path resolution alike.
 */
#include "engine/display/Image.h"

#include "engine/display/ImageSheet.h"
#include "engine/display/RenderContext.h"

namespace engine
{
Image::Image(const std::string& path, double width, double height) : mPath(path)
{
    SetSize(width, height);
}

Image::Image(std::shared_ptr<const ImageSheet> sheet, int frameIndex)
    : mSheet(std::move(sheet)), mFrame(frameIndex)
{
    if (mSheet)
    {
        mPath = mSheet->ImagePath();
        // Frames count from 1; a number outside the table leaves the size at 0 x 0.
        if (frameIndex >= 1 && frameIndex <= mSheet->Info().FrameCount())
        {
            const SheetFrame& f = mSheet->Info().Frame(frameIndex);
            SetSize(f.DrawnWidth(), f.DrawnHeight());
        }
    }
}

std::string Image::ResolvedPath() const
{
    return mSheet ? mSheet->ResolvedImagePath() : ImageSheet::ResolvePath(mPath);
}

void Image::Draw(RenderContext& ctx) const
{
    if (mSheet)
    {
        if (mFrame >= 1 && mFrame <= mSheet->Info().FrameCount())
            ctx.DrawSheetFrame(*mSheet, mSheet->Info().Frame(mFrame), LocalBounds());
        // Returns even for a bad frame number; otherwise the whole sheet image, whose path is in
        // mPath, would be drawn.
        return;
    }
    ctx.DrawImage(mPath, LocalBounds());
}
} // namespace engine
