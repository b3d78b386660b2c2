/*
 * Builds one large picture that shows the catalogue's images and atlas frames side by side. The
 * work runs in passes over one list of items: collect them with their labels, drop those the
 * filter rejects, lay the rest out in rows, then draw. Layout comes before drawing because the
 * sheet's height is known only once the last row is placed. The placements sit in a second list
 * that matches the items by index, so neither list may be reordered or shortened between those two
 * passes.
 */
#include "ContactSheet.h"

#include "Assets.h"
#include "Atlas.h"
#include "ImageWriter.h"

#include <algorithm>

namespace assetgen
{
namespace
{
struct Item
{
    std::string label;
    int width, height;
    DrawFn draw;
};

void Checker(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_save(cr);
    // The clip cuts the last column and row of squares, which would otherwise spill out when the
    // area's sides are no multiple of 10.
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    const double cell = 10;
    for (double cy = y; cy < y + h; cy += cell)
        for (double cx = x; cx < x + w; cx += cell)
        {
            const bool dark =
                (static_cast<int>((cx - x) / cell) + static_cast<int>((cy - y) / cell)) % 2 == 0;
            cairo_rectangle(cr, cx, cy, cell, cell);
            const double v = dark ? 0.62 : 0.72;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}
} // namespace

void WriteContactSheet(const std::filesystem::path& file, const std::string& filter, double zoom)
{
    std::vector<Item> items;
    for (auto& image : AllImages())
        items.push_back({image.path + " " + std::to_string(image.width) + "x" + std::to_string(image.height),
                         image.width, image.height, image.draw});
    for (auto& atlas : AllAtlases())
        for (auto& frame : atlas.frames)
            items.push_back({atlas.name + ":" + frame.name + " " + std::to_string(frame.width) + "x" +
                                 std::to_string(frame.height),
                             frame.width, frame.height, frame.draw});
    // The filter may hold several alternatives separated by '|'.
    std::vector<std::string> wanted;
    // Empty alternatives are skipped: "a||b" gives "a" and "b", and "|" gives none, which keeps
    // every item just as an empty filter does.
    for (size_t at = 0; at <= filter.size();)
    {
        const size_t bar = std::min(filter.find('|', at), filter.size());
        if (bar > at)
            wanted.push_back(filter.substr(at, bar - at));
        at = bar + 1;
    }
    std::erase_if(items,
                  [&](const Item& i)
                  {
                      return !wanted.empty() && std::none_of(wanted.begin(), wanted.end(),
                                                             [&](const std::string& w) {
                                                                 // The whole label is searched, so a size such as
                                                                 // "158x96" or an atlas name works as a filter too.
                                                                 return i.label.find(w) != std::string::npos;
                                                             });
                  });

    const double sheetWidth = 2000, maxCell = 480 * zoom, labelH = 22, gap = 16;
    struct Placed
    {
        double x, y, scale;
    };
    std::vector<Placed> placed;
    double x = gap, y = gap, shelf = 0;
    for (const Item& item : items)
    {
        // Both sides must fit maxCell: at zoom 1 a 512x90 frame gets 480/512 = 0.9375, while a
        // 94x184 image keeps scale 1.
        const double scale = std::min({zoom, maxCell / item.width, maxCell / item.height});
        const double w = std::max(item.width * scale, 160.0), h = item.height * scale + labelH;
        // Without the x > gap test, an item too wide for the sheet would leave an empty row above
        // it.
        if (x + w > sheetWidth - gap && x > gap)
        {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        placed.push_back({x, y, scale});
        x += w + gap;
        shelf = std::max(shelf, h);
    }
    const int height = static_cast<int>(y + shelf + gap);
    Surface sheet(static_cast<int>(sheetWidth), height);
    cairo_t* cr = cairo_create(sheet.Get());
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
    cairo_paint(cr);
    cairo_destroy(cr);
    for (size_t i = 0; i < items.size(); ++i)
    {
        const Item& item = items[i];
        const Placed& p = placed[i];
        const double w = item.width * p.scale, h = item.height * p.scale;
        cairo_t* bg = cairo_create(sheet.Get());
        Checker(bg, p.x, p.y, w, h);
        cairo_destroy(bg);
        // The drawing itself, at the cell's scale: a canvas addresses content units, so the
        // origin is given in units of that scale.
        {
            Canvas canvas(sheet.Get(), p.scale, p.x / p.scale, p.y / p.scale, item.width, item.height);
            item.draw(canvas);
        }
        Canvas label(sheet.Get(), 1, p.x, p.y + h + 2, std::max(w, 160.0) + gap, labelH);
        TextStyle t;
        t.size = 13;
        t.fill = Color::Hex(0x222222);
        t.align = HAlign::Left;
        label.Text(item.label, 0, labelH / 2 - 1, t);
    }
    WriteImageFile(sheet, file);
}
} // namespace assetgen
