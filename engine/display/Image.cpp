/*
 * Draws an image file, or one frame of a sheet, into the object's local bounds. The constructors
 * take the size from the arguments or from the frame, while the choice between a plain file and
 * its "-HD" copy is worked out from the path on request and leaves that size alone.
 */
#include "engine/display/Image.h"

#include "engine/core/Engine.h"
#include "engine/display/ImageSheet.h"
#include "engine/render/RenderContext.h"

#include <filesystem>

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
        // An index outside the table sets no size, and Draw repeats this test so that it asks for
        // no such frame.
        if (frameIndex >= 1 && frameIndex <= mSheet->Info().FrameCount())
        {
            const SheetFrame& f = mSheet->Info().Frame(frameIndex);
            SetSize(f.DrawnWidth(), f.DrawnHeight());
        }
    }
}

std::string Image::ResolvePath(const std::string& path)
{
    if (!HasCurrent() || path.empty())
        return path;
    const auto exists = [](const std::string& asset)
    {
        // With an error code, is_regular_file reports a path it cannot examine as absent instead
        // of throwing.
        std::error_code ec;
        return std::filesystem::is_regular_file(Current().GetFiles().Asset(asset), ec);
    };
    const std::filesystem::path p(path);
    // For example, "images/corner.png" gives "images/corner-HD.png".
    const std::string hd = (p.parent_path() / (p.stem().string() + "-HD" + p.extension().string())).string();
    // An asset tree may hold only one of the two copies (the web page downloads one): the
    // other one is drawn over the same bounds, sharper or softer.
    if (Current().Content().hd)
        return exists(hd) ? hd : path;
    // The plain path also comes back when neither copy exists.
    return exists(path) || !exists(hd) ? path : hd;
}

std::string Image::ResolvedPath() const
{
    return mSheet ? mSheet->ResolvedImagePath() : ResolvePath(mPath);
}

void Image::Draw(RenderContext& ctx) const
{
    if (mSheet)
    {
        if (mFrame >= 1 && mFrame <= mSheet->Info().FrameCount())
            ctx.DrawSheetFrame(*mSheet, mSheet->Info().Frame(mFrame), LocalBounds());
        return;
    }
    ctx.DrawImage(mPath, LocalBounds());
}
} // namespace engine
