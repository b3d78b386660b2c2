#include "engine/display/ImageSheet.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine
{
namespace
{
// A pixel measure of a table: a number that fits an int (a fraction is cut off, as before).
// Anything larger is a broken table, not a value to convert.
bool IsPixels(const nlohmann::json& value)
{
    // The limits lie within a 32-bit int, whose largest value is 2147483647, so whatever passes
    // here can be converted by the get<int>() calls that follow.
    if (!value.is_number())
        return false;
    const double v = value.get<double>();
    return v >= -1e9 && v <= 1e9;
}

Status ReadFrame(const nlohmann::json& j, SheetFrame& f)
{
    if (!j.is_object())
        return Error{"a frame is not an object"};
    for (const char* key : {"x", "y", "width", "height"})
        if (!j.contains(key) || !IsPixels(j[key]))
            return Error{std::string("a frame has no number \"") + key + "\" of pixels"};
    // value() below falls back to the empty string only for an absent key; on a name of another
    // type it would throw, so that case is turned into an error first.
    if (j.contains("name") && !j["name"].is_string())
        return Error{"a frame's name is not text"};
    f.name = j.value("name", std::string());
    f.x = j["x"].get<int>();
    f.y = j["y"].get<int>();
    f.width = j["width"].get<int>();
    f.height = j["height"].get<int>();
    // Tested after the conversion, so a width of 0.5, which is cut to 0, is refused as well.
    if (f.width <= 0 || f.height <= 0)
        return Error{"frame \"" + f.name + "\" has no area"};
    // A trimmed frame carries all four source fields; with only some of them the table is
    // broken, and guessing the rest would misplace the pixels.
    int present = 0;
    for (const char* key : {"sourceX", "sourceY", "sourceWidth", "sourceHeight"})
        if (j.contains(key))
        {
            if (!IsPixels(j[key]))
                return Error{std::string("frame \"") + f.name + "\": \"" + key +
                             "\" is not a number of pixels"};
            ++present;
        }
    if (present == 4)
    {
        f.trimmed = true;
        f.sourceX = j["sourceX"].get<int>();
        f.sourceY = j["sourceY"].get<int>();
        f.sourceWidth = j["sourceWidth"].get<int>();
        f.sourceHeight = j["sourceHeight"].get<int>();
    }
    else if (present != 0)
        return Error{"frame \"" + f.name + "\" has only some of the source fields"};
    return {};
}
} // namespace

Result<SheetInfo> SheetInfo::LoadFile(const std::string& assetPath)
{
    // Without a current engine there is no asset folder to look in, and the path is used as given.
    const std::filesystem::path file =
        HasCurrent() ? Current().GetFiles().Asset(assetPath) : std::filesystem::path(assetPath);
    std::ifstream in(file);
    if (!in)
        return Error{"cannot read " + file.string()};
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // catches.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return Error{file.string() + " is not a JSON object"};
    SheetInfo info;
    if (!j.contains("sheetContentWidth") || !IsPixels(j["sheetContentWidth"]) ||
        !j.contains("sheetContentHeight") || !IsPixels(j["sheetContentHeight"]))
        return Error{file.string() + " has no sheet content size"};
    info.mContentW = j["sheetContentWidth"].get<int>();
    info.mContentH = j["sheetContentHeight"].get<int>();
    if (!j.contains("frames") || !j["frames"].is_array())
        return Error{file.string() + " has no frame list"};
    for (const auto& jf : j["frames"])
    {
        SheetFrame f;
        // One bad frame rejects the whole table. Skipping it would shift the number of every frame
        // after it.
        if (const Status read = ReadFrame(jf, f); !read)
            return Error{file.string() + ": " + read.Message()};
        info.mFrames.push_back(std::move(f));
        // The name is read from the stored frame because f has been moved from. The size after the
        // push is the frame's number: the first frame gets 1, which Frame(1) turns back into
        // element 0.
        const SheetFrame& added = info.mFrames.back();
        // The first frame of a name wins; a packer never writes two, but a hand-edited table might.
        if (!added.name.empty())
            info.mIndex.emplace(added.name, static_cast<int>(info.mFrames.size()));
    }
    return info;
}

std::optional<int> SheetInfo::GetFrameIndex(const std::string& name) const
{
    auto it = mIndex.find(name);
    if (it == mIndex.end())
        return std::nullopt;
    return it->second;
}

SheetInfo SheetInfo::Grid(int frameWidth, int frameHeight, int count, int sheetWidth, int sheetHeight)
{
    SheetInfo info;
    info.mContentW = sheetWidth;
    info.mContentH = sheetHeight;
    // Only whole frames count: a sheet 100 wide with frames 30 wide has 3 columns, so the fifth
    // frame (i = 4) lands at x = 30 in the second row. The minimum of 1 keeps the % and / below
    // from dividing by zero when a frame is wider than the sheet.
    const int columns = frameWidth > 0 ? std::max(1, sheetWidth / frameWidth) : 1;
    for (int i = 0; i < count; ++i)
    {
        SheetFrame f;
        f.x = (i % columns) * frameWidth;
        f.y = (i / columns) * frameHeight;
        f.width = frameWidth;
        f.height = frameHeight;
        info.mFrames.push_back(f);
    }
    return info;
}

ImageSheet::ImageSheet(std::string imagePath, SheetInfo info)
    : mPath(std::move(imagePath)), mInfo(std::move(info))
{
}

std::shared_ptr<ImageSheet> ImageSheet::FromGrid(const std::string& imagePath, int frameWidth,
                                                 int frameHeight, int count, int sheetWidth, int sheetHeight)
{
    return std::make_shared<ImageSheet>(
        imagePath, SheetInfo::Grid(frameWidth, frameHeight, count, sheetWidth, sheetHeight));
}

std::string ImageSheet::ResolvePath(const std::string& path)
{
    if (!HasCurrent() || path.empty())
        return path;
    const auto exists = [](const std::string& asset)
    {
        std::error_code ec;
        return std::filesystem::is_regular_file(Current().GetFiles().Asset(asset), ec);
    };
    const std::filesystem::path p(path);
    const std::string hd = (p.parent_path() / (p.stem().string() + "-HD" + p.extension().string())).string();
    // An asset tree may hold only one of the two copies (the web page downloads one): the
    // other one is drawn over the same bounds, sharper or softer.
    if (Current().Content().hd)
        return exists(hd) ? hd : path;
    return exists(path) || !exists(hd) ? path : hd;
}

std::string ImageSheet::ResolvedImagePath() const
{
    return ResolvePath(mPath);
}
} // namespace engine
