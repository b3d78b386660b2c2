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
        if (frameIndex >= 1 && frameIndex <= mSheet->Info().FrameCount())
        {
            const SheetFrame& f = mSheet->Info().Frame(frameIndex);
            SetSize(f.DrawnWidth(), f.DrawnHeight());
        }
    }
}

std::string Image::ResolvePath(const std::string& path)
{
    if (!HasCurrent() || !Current().Content().hd || path.empty())
        return path;
    const std::filesystem::path p(path);
    std::filesystem::path hd = p.parent_path() / (p.stem().string() + "-HD" + p.extension().string());
    std::error_code ec;
    if (std::filesystem::is_regular_file(Current().GetFiles().Asset(hd.string()), ec))
        return hd.string();
    return path;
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
