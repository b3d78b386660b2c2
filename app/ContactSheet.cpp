#include "app/ContactSheet.h"

#include "app/Session.h"
#include "app/Startup.h"

#include "game/media/Sheets.h"
#include "game/popups/BasePopupFactory.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/ImageSheet.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/system/Engine.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>

namespace app
{
namespace
{
namespace fs = std::filesystem;

// Content units.
constexpr double MARGIN = 16;
constexpr double GAP = 24;
constexpr double CHECKER = 24;
constexpr double LABEL_FONT_SIZE = 16;
constexpr double LABEL_PAD = 4;
constexpr double LABEL_SPACING = 4; // between a picture and its label

constexpr const char* IMAGE_FOLDER = "images";

struct Source
{
    std::string path;                                // asset path of an image file
    std::shared_ptr<const engine::ImageSheet> sheet; // or an atlas and its frame
    int frame = 0;
};

// The pixel size of an asset file, decoding it whole so a damaged file is caught here and
// not as a silent blank on the sheet.
engine::Result<std::pair<int, int>> LoadSize(const std::string& assetPath)
{
    const fs::path file = engine::Current().GetFiles().Asset(assetPath);
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    if (!surface)
        return engine::Error{"cannot load " + assetPath + ": " + IMG_GetError()};
    std::pair<int, int> size{surface->w, surface->h};
    SDL_FreeSurface(surface);
    return size;
}

bool IsImageFile(const fs::path& p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool IsHdCopy(const fs::path& p)
{
    const std::string stem = p.stem().string();
    return stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "-HD") == 0;
}

// Every base image file under images/, sorted by name so the sheet is the same on every run.
engine::Result<std::vector<std::string>> ListImageFiles()
{
    const fs::path root = engine::Current().GetFiles().Asset(IMAGE_FOLDER);
    std::error_code ec;
    if (!fs::is_directory(root, ec))
        return engine::Error{"no image folder at " + root.string()};
    std::vector<std::string> names;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && IsImageFile(it->path()) && !IsHdCopy(it->path()))
            names.push_back(it->path().lexically_relative(root).generic_string());
    if (ec)
        return engine::Error{"cannot list " + root.string() + ": " + ec.message()};
    std::sort(names.begin(), names.end());
    return names;
}

// Collects what the sheet shows, checking that every file the engine will draw loads.
engine::Status CollectItems(std::vector<ContactSheetItem>& items, std::vector<Source>& sources)
{
    const auto files = ListImageFiles();
    if (!files)
        return engine::Error{files.Message()};
    for (const std::string& name : *files)
    {
        const std::string path = std::string(IMAGE_FOLDER) + "/" + name;
        const auto size = LoadSize(path);
        if (!size)
            return engine::Error{size.Message()};
        ContactSheetItem item;
        item.name = name;
        item.drawnFile = engine::ImageSheet::ResolvePath(path);
        if (item.drawnFile != path)
            if (const auto drawn = LoadSize(item.drawnFile); !drawn)
                return engine::Error{drawn.Message()};
        item.width = size->first;
        item.height = size->second;
        items.push_back(item);
        sources.push_back(Source{path, nullptr, 0});
    }

    game::Sheets::Load();
    auto& sheets = game::Sheets::Get();
    if (engine::Status loaded = sheets.LoadAtlases(); !loaded)
        return loaded;
    const std::pair<const char*, std::shared_ptr<engine::ImageSheet>> atlases[] = {{"Sheet1", sheets.Sheet1},
                                                                                   {"Sheet2", sheets.Sheet2}};
    for (const auto& [label, sheet] : atlases)
    {
        // The base image too when its "-HD" copy is drawn: a broken asset tree is reported
        // whatever screen the sheet is made for.
        const std::string drawn = sheet->ResolvedImagePath();
        if (const auto base = LoadSize(sheet->ImagePath()); !base)
            return engine::Error{base.Message()};
        if (drawn != sheet->ImagePath())
            if (const auto hd = LoadSize(drawn); !hd)
                return engine::Error{hd.Message()};
        const auto& info = sheet->Info();
        for (int i = 1; i <= info.FrameCount(); ++i)
        {
            const engine::SheetFrame& f = info.Frame(i);
            ContactSheetItem item;
            item.name = std::string(label) + "/" + f.name;
            item.drawnFile = drawn;
            item.width = f.DrawnWidth();
            item.height = f.DrawnHeight();
            items.push_back(item);
            sources.push_back(Source{{}, sheet, i});
        }
    }
    return {};
}

std::string LabelText(const ContactSheetItem& item)
{
    std::string text = item.name + "  " + std::to_string(item.width) + "x" + std::to_string(item.height);
    if (item.scale < 1)
        text += "  at " + std::to_string(static_cast<int>(std::floor(item.scale * 100))) + "%";
    return text;
}

std::unique_ptr<engine::Group> MakePage(double width, double height)
{
    auto page = std::make_unique<engine::Group>();
    auto* base = page->New<engine::Rect>(width, height);
    base->SetAnchor(0, 0);
    base->SetFillColor(200, 200, 200);
    // The lighter squares of the checkerboard; transparency in a picture shows as the pattern.
    for (int row = 0; row * CHECKER < height; ++row)
        for (int col = row % 2; col * CHECKER < width; col += 2)
        {
            auto* square = page->New<engine::Rect>(CHECKER, CHECKER);
            square->SetAnchor(0, 0);
            square->SetPosition(col * CHECKER, row * CHECKER);
            square->SetFillColor(228, 228, 228);
        }
    return page;
}

struct Placement
{
    int page = 0;
    double x = 0, y = 0; // top-left corner of the picture, content units
    double labelScale = 1;
};

// The label plate's width for a text of this width. The text is rasterised at the screen's
// pixel size, where hinting can make it a little wider than measured at the font size; the
// extra room on the right keeps its last letters on the plate.
double PlateWidth(double textWidth)
{
    return textWidth * 1.06 + 3 * LABEL_PAD;
}

// Shelf packing: each page is cut into rows from the top; a picture goes into the first row
// of any page that has room for it, so small pictures fill the gaps beside large ones and
// the sheet keeps roughly the order of the names. A page's last row grows when a taller
// picture fits below it.
class Shelves
{
  public:
    Shelves(double pageWidth, double pageHeight) : mW(pageWidth), mH(pageHeight) {}

    Placement Place(double cellW, double cellH)
    {
        for (size_t i = 0; i < mShelves.size(); ++i)
        {
            Shelf& shelf = mShelves[i];
            const bool last = mLastShelf[static_cast<size_t>(shelf.page - 1)] == i;
            const bool tallEnough = cellH <= shelf.height || (last && shelf.y + cellH <= mH - MARGIN);
            if (tallEnough && shelf.x + cellW <= mW - MARGIN)
            {
                if (cellH > shelf.height)
                {
                    mBottoms[static_cast<size_t>(shelf.page - 1)] += cellH - shelf.height;
                    shelf.height = cellH;
                }
                return Put(shelf, cellW);
            }
        }
        size_t page = 0;
        while (page < mBottoms.size() && mBottoms[page] + cellH > mH - MARGIN)
            ++page;
        if (page == mBottoms.size())
        {
            mBottoms.push_back(MARGIN);
            mLastShelf.push_back(0);
        }
        mLastShelf[page] = mShelves.size();
        mShelves.push_back(Shelf{static_cast<int>(page) + 1, mBottoms[page], cellH, MARGIN});
        mBottoms[page] += cellH + GAP;
        return Put(mShelves.back(), cellW);
    }

    int PageCount() const { return static_cast<int>(mBottoms.size()); }

  private:
    struct Shelf
    {
        int page;
        double y, height, x;
    };
    Placement Put(Shelf& shelf, double cellW)
    {
        Placement at{shelf.page, shelf.x, shelf.y, 1};
        shelf.x += cellW + GAP;
        return at;
    }
    double mW, mH;
    std::vector<Shelf> mShelves;
    std::vector<double> mBottoms;   // per page: where its next row starts
    std::vector<size_t> mLastShelf; // per page: index of its bottom row in mShelves
};

// Places one picture and its label with the picture's top-left corner at the placement.
void AddItem(engine::Group& page, const Source& source, const ContactSheetItem& item,
             std::unique_ptr<engine::Text> label, const Placement& at)
{
    std::unique_ptr<engine::Image> image =
        source.sheet ? std::make_unique<engine::Image>(source.sheet, source.frame)
                     : std::make_unique<engine::Image>(source.path, item.width, item.height);
    image->SetAnchor(0, 0);
    image->SetPosition(at.x, at.y);
    image->SetScale(item.scale, item.scale);
    page.Add(std::move(image));

    const double labelY = at.y + item.height * item.scale + LABEL_SPACING;
    auto* plate = page.New<engine::Rect>(PlateWidth(label->Width() * at.labelScale),
                                         label->Height() * at.labelScale + 2 * LABEL_PAD);
    plate->SetAnchor(0, 0);
    plate->SetPosition(at.x, labelY);
    plate->SetFillColor(48, 48, 48);
    label->SetAnchor(0, 0);
    label->SetPosition(at.x + LABEL_PAD, labelY + LABEL_PAD);
    label->SetScale(at.labelScale, at.labelScale);
    page.Add(std::move(label));
}
} // namespace

fs::path ContactSheetPage(const fs::path& file, int page)
{
    fs::path name = file.stem();
    name += "-" + std::to_string(page);
    name += file.has_extension() ? file.extension() : fs::path(".png");
    return file.parent_path() / name;
}

ContactSheet RenderContactSheet(const Config& config, const fs::path& file, std::ostream& err)
{
    ContactSheet result;
    // No clock or seed reaches the pictures; fixed values keep the run free of the real clock.
    auto cfg = MakeEngineConfig(config, 0, 1);
    cfg.headless = true;
    auto made = engine::Engine::Create(cfg);
    if (!made)
    {
        err << "quillomat: " << made.Message() << "\n";
        result.status = 1;
        return result;
    }
    Session session(std::move(made).Value());
    auto& engine = session.Engine();

    if (const engine::Status prepared = PreparePlatform(config.settings); !prepared)
    {
        err << "quillomat: " << prepared.Message() << "\n";
        result.status = 1;
        return result;
    }
    const std::string fontName = game::BasePopupFactory::FontName();
    std::error_code ec;
    if (const fs::path font = engine::Text("", fontName, LABEL_FONT_SIZE).FontFile();
        font.empty() || !fs::is_regular_file(font, ec))
    {
        err << "quillomat: contact sheet: cannot find the game font \"" << fontName << "\"\n";
        result.status = 2;
        return result;
    }

    std::vector<Source> sources;
    if (const engine::Status collected = CollectItems(result.items, sources); !collected)
    {
        err << "quillomat: contact sheet: " << collected.Message() << "\n";
        result.status = 2;
        result.items.clear();
        return result;
    }

    const double pageW = engine.Content().width, pageH = engine.Content().height;
    std::vector<Placement> placements;
    std::vector<std::unique_ptr<engine::Text>> labels;
    Shelves shelves(pageW, pageH);
    for (ContactSheetItem& item : result.items)
    {
        // Measured on letters with ascent and descent, so every plate has one height.
        auto label = std::make_unique<engine::Text>("Ag", fontName, LABEL_FONT_SIZE);
        label->SetColor(255, 255, 255);
        const double labelH = label->Height() + 2 * LABEL_PAD;
        // Only a picture that could never fit a page is shrunk; the rest keep their size.
        const double innerW = pageW - 2 * MARGIN;
        const double roomH = pageH - 2 * MARGIN - LABEL_SPACING - labelH;
        item.scale = std::min({1.0, innerW / item.width, roomH / item.height});
        label->SetText(LabelText(item));
        const double labelScale = std::min(1.0, (innerW - PlateWidth(0)) / label->Width());
        const double cellW = std::max(item.width * item.scale, PlateWidth(label->Width() * labelScale));
        const double cellH = item.height * item.scale + LABEL_SPACING + labelH;
        Placement at = shelves.Place(cellW, cellH);
        at.labelScale = labelScale;
        item.page = at.page;
        placements.push_back(at);
        labels.push_back(std::move(label));
    }

    // One page's objects at a time: a page is built, drawn and freed before the next.
    for (int pageNumber = 1; pageNumber <= shelves.PageCount(); ++pageNumber)
    {
        auto page = MakePage(pageW, pageH);
        for (size_t i = 0; i < result.items.size(); ++i)
            if (placements[i].page == pageNumber)
                AddItem(*page, sources[i], result.items[i], std::move(labels[i]), placements[i]);
        const fs::path out = ContactSheetPage(file, pageNumber);
        engine::Group* shown = engine.Root().Add(std::move(page));
        const engine::Status shot = engine.Screenshot(out);
        shown->RemoveSelf();
        engine.Advance(1000.0 / 60);
        if (!shot)
        {
            err << "quillomat: contact sheet: " << shot.Message() << "\n";
            result.status = 1;
            return result;
        }
        result.pages.push_back(out);
    }
    return result;
}
} // namespace app
