/*
 * Turns a list of frames, each with its own drawing function, into a packed sheet at two
 * resolutions plus two JSON tables. WriteAtlas packs once and draws at scale 1 and 2 from that one
 * layout, so a single frame table in content units serves both images. Frames and slots are
 * matched by index alone, so the frame list must not be reordered or resized between packing,
 * drawing and writing the table.
 */
#include "Atlas.h"

#include "ImageWriter.h"

#include <optional>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <stdexcept>

namespace assetgen
{
// Fills shelf after shelf and never returns to an earlier one. Sorting indices instead of frames
// lets the slots stay in list order, and the stable sort keeps frames of equal height in that
// order too.
AtlasLayout PackShelves(const std::vector<FrameAsset>& frames, int sheetWidth, int sheetHeight, int padding)
{
    AtlasLayout layout;
    layout.width = sheetWidth;
    layout.height = sheetHeight;
    layout.slots.resize(frames.size());
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return frames[a].height > frames[b].height; });
    int x = 0, y = 0, shelfHeight = 0;
    for (const size_t i : order)
    {
        const FrameAsset& f = frames[i];
        if (f.width > sheetWidth)
            throw std::runtime_error("frame " + f.name + " is wider than its sheet");
        // With a sheet 100 wide and padding 2, frames 60 and 38 wide land at x = 0 and 62; the
        // second ends exactly at 100 and fits. x is then 102, so the next frame opens a new shelf.
        if (x > 0 && x + f.width > sheetWidth)
        {
            y += shelfHeight + padding;
            x = 0;
            shelfHeight = 0;
        }
        // Padding is not counted here, so the last shelf may touch the bottom edge.
        if (y + f.height > sheetHeight)
            throw std::runtime_error("the frames do not fit their sheet at " + f.name);
        layout.slots[i] = {x, y};
        x += f.width + padding;
        shelfHeight = std::max(shelfHeight, f.height);
    }
    return layout;
}

std::string AtlasInfoJson(const std::vector<FrameAsset>& frames, const AtlasLayout& layout)
{
    // One frame per line keeps the file readable; key order follows the documented format.
    std::string out = "{\"sheetContentWidth\":" + std::to_string(layout.width) +
                      ",\"sheetContentHeight\":" + std::to_string(layout.height) + ",\n\"frames\":[\n";
    for (size_t i = 0; i < frames.size(); ++i)
    {
        // ordered_json writes keys in the order they are added; the plain json type would sort
        // them by name.
        nlohmann::ordered_json f;
        f["name"] = frames[i].name;
        f["x"] = layout.slots[i].x;
        f["y"] = layout.slots[i].y;
        f["width"] = frames[i].width;
        f["height"] = frames[i].height;
        if (frames[i].trim)
        {
            f["sourceX"] = frames[i].trim->sourceX;
            f["sourceY"] = frames[i].trim->sourceY;
            f["sourceWidth"] = frames[i].trim->sourceWidth;
            f["sourceHeight"] = frames[i].trim->sourceHeight;
        }
        out += ' ';
        out += f.dump();
        out += i + 1 < frames.size() ? ",\n" : "\n";
    }
    return out + "]}\n";
}

std::string SequenceJson(const std::vector<std::string>& names)
{
    if (names.empty())
        return "[]\n";
    std::string out = "[\n";
    for (size_t i = 0; i < names.size(); ++i)
    {
        nlohmann::ordered_json s;
        s["name"] = names[i];
        s["frames"] = nlohmann::json::array({names[i]});
        s["time"] = 250;
        s["loopCount"] = 1;
        out += ' ';
        out += s.dump();
        out += i + 1 < names.size() ? ",\n" : "\n";
    }
    return out + "]\n";
}

void DrawAtlas(const AtlasDefinition& atlas, const AtlasLayout& layout, cairo_surface_t* target, double scale)
{
    for (size_t i = 0; i < atlas.frames.size(); ++i)
    {
        const FrameAsset& f = atlas.frames[i];
        Canvas canvas(target, scale, layout.slots[i].x, layout.slots[i].y, f.width, f.height);
        f.draw(canvas);
    }
    cairo_surface_flush(target);
}

namespace
{
void WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}
} // namespace

void WriteAtlas(const AtlasDefinition& atlas, const std::filesystem::path& root)
{
    const AtlasLayout layout = PackShelves(atlas.frames, atlas.width, atlas.height, 2);
    const std::filesystem::path dir = root / "Spritesheets";
    for (const double scale : {1.0, 2.0})
    {
        Surface surface(static_cast<int>(atlas.width * scale), static_cast<int>(atlas.height * scale));
        std::vector<TextMark> marks;
        std::optional<TextLog> log;
        if (scale == 1.0)
            log.emplace(marks);
        DrawAtlas(atlas, layout, surface.Get(), scale);
        // The log was handed `marks`, so it ends before they are moved out. Logging the plain pass
        // alone records the texts once, not again for the "-HD" copy.
        log.reset();
        if (scale == 1.0)
            NoteTexts("Spritesheets/" + atlas.name + ".png", atlas.width, atlas.height, std::move(marks));
        WriteImageFile(surface, dir / (atlas.name + (scale == 1.0 ? ".png" : "-HD.png")));
    }
    WriteText(dir / (atlas.name + "Info.json"), AtlasInfoJson(atlas.frames, layout));
    WriteText(dir / (atlas.name + "Sequence.json"), SequenceJson(atlas.sequences));
}
} // namespace assetgen
