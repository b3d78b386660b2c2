#include "Icons.h"

#include "ImageWriter.h"

namespace assetgen
{
namespace
{
// The icon's board on the 256-unit square (it spans 34..222 across, 32..220 down): cream, with
// one box that the player has closed (green lines, its face in the box).
void DrawBoard(Canvas& c)
{
    c.RoundRect(34, 32, 188, 188, 30);
    c.FillVertical(32, 220, pal::Cream, pal::CreamDark);

    const double a = 72, b = 184; // the two columns and rows of dots
    c.RoundRect(a + 10, a + 10, b - a - 20, b - a - 20, 14);
    c.FillVertical(a + 10, b - 10, pal::GreenLight, pal::Green);
    FacePlayer(c, (a + b) / 2, (a + b) / 2 + 2, 70, pal::GreenDark);

    auto line = [&](double x0, double y0, double x1, double y1, const Color& color)
    {
        c.Capsule(x0, y0, x1, y1, 16);
        c.FillPreserve(color);
        c.Stroke(color.Darker(0.35), 2);
    };
    line(a, a, b, a, pal::Green);
    line(a, b, b, b, pal::Green);
    line(a, a, a, b, pal::Green);
    line(b, a, b, b, pal::Green);
    for (const double x : {a, b})
        for (const double y : {a, b})
        {
            c.Circle(x, y, 15);
            c.FillRadial(x - 4, y - 5, 2, 16, pal::Dot.Lighter(0.45), pal::Dot);
        }
}

// The application icon on a 256-unit square: the board on a rounded teal tile with its shadow.
void DrawIcon(Canvas& c)
{
    const double s = c.W() / 256.0;
    cairo_scale(c.Cr(), s, s);
    c.Shadow([](Canvas& k) { k.RoundRect(12, 14, 232, 232, 52); }, 8, 0, 4, Color::Hex(0x000000, 0.35));
    c.RoundRect(12, 10, 232, 232, 52);
    c.FillVertical(10, 242, pal::Teal, pal::TealDeep);
    DrawBoard(c);
}

// The icon for a launcher that cuts its own shape: the teal fills the whole square, and the
// board, at `share` of its usual size, sits in the middle (a "maskable" icon keeps it inside
// the central circle of 80% that every mask leaves; a home screen's rounded square needs less).
void DrawSquareIcon(Canvas& c, double share)
{
    const double s = c.W() / 256.0;
    cairo_scale(c.Cr(), s, s);
    c.RoundRect(0, 0, 256, 256, 0);
    c.FillVertical(0, 256, pal::Teal, pal::TealDeep);
    c.Translate(128, 128);
    cairo_scale(c.Cr(), share, share);
    c.Translate(-128, -126);
    c.Shadow([](Canvas& k) { k.RoundRect(34, 36, 188, 188, 30); }, 8, 0, 4, Color::Hex(0x000000, 0.3));
    DrawBoard(c);
}
} // namespace

const std::vector<int>& IconSizes()
{
    static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

std::string IconPath(int size)
{
    const std::string n = std::to_string(size);
    return "icons/hicolor/" + n + "x" + n + "/apps/quillomat.png";
}

void WriteIcons(const std::filesystem::path& root)
{
    for (const int size : IconSizes())
    {
        const auto surface = Render(&DrawIcon, size, size, 1.0);
        WriteImageFile(*surface, root / IconPath(size));
    }
}

const std::vector<WebIcon>& WebIcons()
{
    // A board corner lies 0.52 of the side from the middle at full size: at 0.76 it is inside
    // the maskable circle (0.4); the home screen's rounded corners cut less.
    static const std::vector<WebIcon> icons = {
        {"icon-192.png", 192, 0},           {"icon-512.png", 512, 0},  {"icon-maskable-512.png", 512, 0.76},
        {"apple-touch-icon.png", 180, 0.9}, {"favicon-32.png", 32, 0},
    };
    return icons;
}

void WriteWebIcons(const std::filesystem::path& root)
{
    for (const WebIcon& icon : WebIcons())
    {
        const double share = icon.boardShare;
        const auto surface =
            share > 0 ? Render([share](Canvas& c) { DrawSquareIcon(c, share); }, icon.size, icon.size, 1.0)
                      : Render(&DrawIcon, icon.size, icon.size, 1.0);
        WriteImageFile(*surface, root / "icons/web" / icon.name);
    }
}
} // namespace assetgen
