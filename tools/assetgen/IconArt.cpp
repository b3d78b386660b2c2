#include "Icons.h"

#include "ImageWriter.h"

namespace assetgen
{
namespace
{
// The application icon on a 256-unit square: a cream board on a teal tile with one box that
// the player has closed (green lines, its face in the box).
void DrawIcon(Canvas& c)
{
    const double s = c.W() / 256.0;
    cairo_scale(c.Cr(), s, s);
    c.Shadow([](Canvas& k) { k.RoundRect(12, 14, 232, 232, 52); }, 8, 0, 4, Color::Hex(0x000000, 0.35));
    c.RoundRect(12, 10, 232, 232, 52);
    c.FillVertical(10, 242, pal::Teal, pal::TealDeep);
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
} // namespace assetgen
