#include "Assets.h"

#include <cmath>
#include <numbers>

namespace assetgen
{
namespace
{
// What tells the two players' lines apart without their colours (in greyscale, or to a
// player who does not see green and red apart): a row of light beads, or dark notches across
// the bar. The boxes carry the players' faces for the same reason.
enum class LineMark
{
    Beads,
    Notches,
};

// A drawn line: a rounded bar along the long axis, shaded across it, with a small drop shadow,
// and its owner's mark along it.
DrawFn LineArt(const Color& base, bool vertical, LineMark mark)
{
    return [base, vertical, mark](Canvas& c)
    {
        const double across = vertical ? c.W() : c.H();
        const double along = vertical ? c.H() : c.W();
        const double t = across * 0.68;
        const double o = (across - t) / 2 - 0.8;
        auto bar = [&](Canvas& k, double inset)
        {
            if (vertical)
                k.RoundRect(o + inset, inset, t - 2 * inset, along - 2 * inset, t / 2);
            else
                k.RoundRect(inset, o + inset, along - 2 * inset, t - 2 * inset, t / 2);
        };
        c.Shadow([&](Canvas& k) { bar(k, 0); }, 2.0, 0.6, 1.4, Color::Hex(0x000000, 0.35));
        bar(c, 0);
        if (vertical)
            c.FillHorizontal(o, o + t, base.Lighter(0.3), base.Darker(0.25));
        else
            c.FillVertical(o, o + t, base.Lighter(0.3), base.Darker(0.25));
        bar(c, 0.6);
        c.Stroke(base.Darker(0.35), 1.0);
        // A bright streak along the lit side.
        if (vertical)
            c.RoundRect(o + t * 0.22, 3, t * 0.2, along - 6, t * 0.1);
        else
            c.RoundRect(3, o + t * 0.2, along - 6, t * 0.2, t * 0.1);
        c.Fill(Color::Hex(0xffffff, 0.45));

        // The marks keep clear of the rounded ends and of the dots drawn over both ends.
        const double mid = o + t / 2;
        const double margin = 22, step = 19;
        const int count = static_cast<int>((along - 2 * margin) / step) + 1;
        const double first = (along - step * (count - 1)) / 2;
        for (int i = 0; i < count; ++i)
        {
            const double a = first + step * i;
            const double x = vertical ? mid : a, y = vertical ? a : mid;
            if (mark == LineMark::Beads)
            {
                c.Circle(x, y, t * 0.24);
                c.FillPreserve(Color::Hex(0xffffff, 0.85));
                c.Stroke(base.Darker(0.45), 0.8);
            }
            else
            {
                const double len = t - 2.2, thick = 2.6;
                if (vertical)
                    c.RoundRect(x - len / 2, y - thick / 2, len, thick, thick / 2);
                else
                    c.RoundRect(x - thick / 2, y - len / 2, thick, len, thick / 2);
                c.Fill(base.Darker(0.6));
            }
        }
    };
}

// A glow along the line: a wide blurred halo with a bright core. Used for the computer's
// highlighted line (orange) and the player's hover preview (translucent warm yellow, which
// still shows on the cream board).
DrawFn GlowArt(const Color& halo, const Color& core, bool vertical, double coreAlpha)
{
    return [=](Canvas& c)
    {
        const double across = vertical ? c.W() : c.H();
        const double along = vertical ? c.H() : c.W();
        const double mid = across / 2;
        auto bar = [&](Canvas& k, double thick, double inset)
        {
            if (vertical)
                k.RoundRect(mid - thick / 2, inset, thick, along - 2 * inset, thick / 2);
            else
                k.RoundRect(inset, mid - thick / 2, along - 2 * inset, thick, thick / 2);
        };
        c.Shadow([&](Canvas& k) { bar(k, across * 0.7, across * 0.25); }, across * 0.28, 0, 0, halo);
        bar(c, across * 0.52, across * 0.3);
        c.Fill(core.WithAlpha(coreAlpha));
        bar(c, across * 0.2, across * 0.42);
        c.Fill(Color::Hex(0xffffff, std::min(1.0, coreAlpha + 0.2)));
    };
}

DrawFn BoxArt(const Color& base, bool player)
{
    return [base, player](Canvas& c)
    {
        const double w = c.W(), h = c.H(), m = 4, r = 18;
        c.Shadow([&](Canvas& k) { k.RoundRect(m, m + 1, w - 2 * m, h - 2 * m, r); }, 3, 0, 1.5,
                 Color::Hex(0x000000, 0.3));
        c.RoundRect(m, m, w - 2 * m, h - 2 * m, r);
        c.FillVertical(m, h - m, base.Lighter(0.28), base.Darker(0.08), true);
        c.Stroke(base.Darker(0.3), 2);
        c.RoundRect(m + 5, m + 5, w - 2 * m - 10, h - 2 * m - 10, r - 5);
        c.Stroke(Color::Hex(0xffffff, 0.35), 2);
        c.RoundRect(m + 8, m + 7, w - 2 * m - 16, (h - 2 * m) * 0.4, r - 8);
        c.FillVertical(m + 7, m + 7 + (h - 2 * m) * 0.4, Color::Hex(0xffffff, 0.25), Color::Hex(0xffffff, 0));
        const double s = 66;
        if (player)
            FacePlayer(c, w / 2, h / 2 + 4, s, Color::Hex(0xffffff, 0.92));
        else
            FaceComputer(c, w / 2, h / 2 + 6, s, Color::Hex(0xffffff, 0.92));
    };
}

void CornerArt(Canvas& c)
{
    const double cx = c.W() / 2, cy = c.H() / 2, r = 10.5;
    c.Shadow([&](Canvas& k) { k.Circle(cx, cy, r); }, 2.4, 0, 1.6, Color::Hex(0x000000, 0.45));
    c.Circle(cx, cy, r);
    c.FillRadial(cx - 3, cy - 3.5, 0, r * 1.5, pal::Dot.Lighter(0.35), pal::Dot.Darker(0.2), true);
    c.Stroke(pal::NavyDeep, 1.2);
    c.Circle(cx - 3.2, cy - 3.6, 3.2);
    c.Fill(Color::Hex(0xffffff, 0.55));
}

void GameBackground(Canvas& c)
{
    DeepBackground(c, Color::Hex(0x1a7387), Color::Hex(0x0c2740), false);
    // Soft, large light spots; they survive being stretched to any screen.
    Rng rng(7);
    for (int i = 0; i < 14; ++i)
    {
        const double x = rng.Range(0, c.W()), y = rng.Range(0, c.H()), r = rng.Range(40, 130);
        c.Circle(x, y, r);
        c.FillRadial(x, y, 0, r, Color::Hex(0xffffff, rng.Range(0.03, 0.07)), Color::Hex(0xffffff, 0));
    }
}

void MenuBackground(Canvas& c)
{
    DeepBackground(c, Color::Hex(0x1b8194), Color::Hex(0x0b2339), true);
    // A few drawn lines and captured boxes of a game in progress, faint, on the dot grid; only
    // near the top, clear of the statistics and buttons.
    const double step = c.W() / 10;
    struct Seg
    {
        int x, y;
        bool vertical;
        bool player;
    };
    const Seg segs[] = {{0, 0, false, true},  {1, 0, true, true},  {0, 1, false, false}, {0, 0, true, true},
                        {8, 1, false, false}, {9, 1, true, false}, {8, 2, false, true},  {8, 1, true, false}};
    for (const Seg& s : segs)
    {
        const double x0 = step * (0.5 + s.x), y0 = step * (0.5 + s.y);
        const double x1 = s.vertical ? x0 : x0 + step, y1 = s.vertical ? y0 + step : y0;
        cairo_new_path(c.Cr());
        cairo_move_to(c.Cr(), x0, y0);
        cairo_line_to(c.Cr(), x1, y1);
        c.Stroke((s.player ? pal::GreenLight : pal::RedLight).WithAlpha(0.16), step * 0.08);
    }
    c.RoundRect(step * 0.62, step * 0.62, step * 0.76, step * 0.76, step * 0.14);
    c.Fill(pal::GreenLight.WithAlpha(0.09));
    c.RoundRect(step * 8.62, step * 1.62, step * 0.76, step * 0.76, step * 0.14);
    c.Fill(pal::RedLight.WithAlpha(0.09));
}

void PopupBackdrop(Canvas& c)
{
    const double w = c.W(), h = c.H();
    cairo_rectangle(c.Cr(), 0, 0, w, h);
    c.FillRadial(w / 2, h / 2, 0, std::hypot(w, h) / 2, Color::Hex(0x06121f, 0.55),
                 Color::Hex(0x06121f, 0.78));
}

// The board surface: warm cream with a faint grain that runs across, so stretching the image
// vertically to the screen's height keeps it looking like wood.
void ContainerCentre(Canvas& c)
{
    const double w = c.W(), h = c.H();
    cairo_rectangle(c.Cr(), 0, 0, w, h);
    c.FillVertical(0, h, Color::Hex(0xfbeed2), Color::Hex(0xf1dbb2));
    Rng rng(11);
    for (int i = 0; i < 90; ++i)
    {
        const double y = rng.Range(0, h), amp = rng.Range(2, 7), phase = rng.Range(0, 6.28);
        const double freq = rng.Range(0.004, 0.012);
        cairo_new_path(c.Cr());
        for (double x = 0; x <= w; x += 8)
            cairo_line_to(c.Cr(), x, y + amp * std::sin(x * freq + phase));
        c.Stroke(Color::Hex(0xb07a40, rng.Range(0.04, 0.09)), rng.Range(1, 3));
    }
    cairo_rectangle(c.Cr(), 0, 0, w, h);
    c.FillRadial(w / 2, h / 2, std::min(w, h) * 0.35, std::hypot(w, h) * 0.55, Color::Hex(0x8a5a2b, 0),
                 Color::Hex(0x8a5a2b, 0.16));
}

const Color RimLight = Color::Hex(0xd9a066);
const Color RimMid = Color::Hex(0xb07038);
const Color RimDark = Color::Hex(0x6e4220);

// Top and bottom rims are drawn fully outside the board, so they are opaque wood; the grain runs
// along them and the light falls from above.
void RimHorizontal(Canvas& c, bool top)
{
    const double w = c.W(), h = c.H();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    const Color a = top ? RimLight : RimDark, b = top ? RimDark : RimLight;
    cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, RimMid.r, RimMid.g, RimMid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, b.r * 0.9, b.g * 0.9, b.b * 0.9);
    cairo_rectangle(c.Cr(), 0, 0, w, h);
    cairo_set_source(c.Cr(), p);
    cairo_fill(c.Cr());
    cairo_pattern_destroy(p);
    // A bright bevel on the outer edge and a dark seam where the rim meets the board.
    cairo_rectangle(c.Cr(), 0, top ? 0 : h - 2, w, 2);
    c.Fill(Color::Hex(0xffffff, top ? 0.35 : 0.0));
    cairo_rectangle(c.Cr(), 0, top ? h - 2.5 : 0, w, 2.5);
    c.Fill(Color::Hex(0x3b200c, 0.7));
    Rng rng(top ? 3 : 5);
    for (int i = 0; i < 6; ++i)
    {
        const double y = rng.Range(4, h - 4);
        cairo_new_path(c.Cr());
        cairo_move_to(c.Cr(), 0, y);
        cairo_line_to(c.Cr(), w, y + rng.Range(-1, 1));
        c.Stroke(Color::Hex(0x5a3418, 0.12), 1);
    }
}

void RimVertical(Canvas& c, bool left)
{
    const double w = c.W(), h = c.H();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    const Color outer = RimDark, inner = RimDark.Darker(0.2);
    cairo_pattern_add_color_stop_rgb(p, 0, (left ? outer : inner).r, (left ? outer : inner).g,
                                     (left ? outer : inner).b);
    cairo_pattern_add_color_stop_rgb(p, left ? 0.4 : 0.6, RimLight.r, RimLight.g, RimLight.b);
    cairo_pattern_add_color_stop_rgb(p, 1, (left ? inner : outer).r, (left ? inner : outer).g,
                                     (left ? inner : outer).b);
    cairo_rectangle(c.Cr(), 0, 0, w, h);
    cairo_set_source(c.Cr(), p);
    cairo_fill(c.Cr());
    cairo_pattern_destroy(p);
}

// A corner: the rim's vertical shading with its outer corner rounded away.
void RimCorner(Canvas& c, bool top, bool left)
{
    const double w = c.W(), h = c.H(), r = 9;
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    cairo_new_path(cr);
    const double pi = std::numbers::pi;
    if (top && left)
    {
        cairo_move_to(cr, 0, h);
        cairo_arc(cr, r, r, r, pi, 1.5 * pi);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w, h);
    }
    else if (top)
    {
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, w - r, r, r, 1.5 * pi, 2 * pi);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
    }
    else if (left)
    {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w, h);
        cairo_arc(cr, r, h - r, r, 0.5 * pi, pi);
    }
    else
    {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, 0);
        cairo_arc(cr, w - r, h - r, r, 0, 0.5 * pi);
        cairo_line_to(cr, 0, h);
    }
    cairo_close_path(cr);
    cairo_clip(cr);
    RimHorizontal(c, top);
    // Darken the outer side a little so the corner turns into the side rim.
    cairo_rectangle(cr, 0, 0, w, h);
    c.FillHorizontal(0, w, Color::Hex(0x000000, left ? 0.25 : 0), Color::Hex(0x000000, left ? 0 : 0.25));
    cairo_restore(cr);
}
} // namespace

std::vector<ImageAsset> BoardImages()
{
    return {
        {"images/corner.png", 30, 30, CornerArt},
        {"images/playerLine-Vertical.png", 17, 152, LineArt(pal::Green, true, LineMark::Beads)},
        {"images/playerLine-Horizontal.png", 140, 19, LineArt(pal::Green, false, LineMark::Beads)},
        {"images/computerLine-Vertical.png", 17, 152, LineArt(pal::Red, true, LineMark::Notches)},
        {"images/computerLine-Horizontal.png", 140, 19, LineArt(pal::Red, false, LineMark::Notches)},
        {"images/highlightLine-Vertical.png", 17, 152,
         GlowArt(Color::Hex(0xff7a00, 0.95), Color::Hex(0xffb23d), true, 0.95)},
        {"images/highlightLine-Horizontal.png", 140, 19,
         GlowArt(Color::Hex(0xff7a00, 0.95), Color::Hex(0xffb23d), false, 0.95)},
        {"images/hoverLine-Vertical.png", 17, 210,
         GlowArt(Color::Hex(0xffc400, 0.7), Color::Hex(0xffe27a), true, 0.75)},
        {"images/hoverLine-Horizontal.png", 210, 17,
         GlowArt(Color::Hex(0xffc400, 0.7), Color::Hex(0xffe27a), false, 0.75)},
        {"images/playerBox.png", 110, 122, BoxArt(pal::Green, true)},
        {"images/computerBox.png", 110, 122, BoxArt(pal::Red, false)},
        {"images/background.png", 800, 1420, GameBackground},
        {"images/menu/background.jpg", 800, 1420, MenuBackground},
        {"images/popup-Background.png", 400, 710, PopupBackdrop},
        {"images/gameContainer.png", 760, 1140, ContainerCentre},
        {"images/gameContainer-top.png", 760, 20, [](Canvas& c) { RimHorizontal(c, true); }},
        {"images/gameContainer-bottom.png", 760, 20, [](Canvas& c) { RimHorizontal(c, false); }},
        {"images/gameContainer-left.png", 10, 1140, [](Canvas& c) { RimVertical(c, true); }},
        {"images/gameContainer-right.png", 10, 1140, [](Canvas& c) { RimVertical(c, false); }},
        {"images/gameContainer-topLeft.png", 10, 20, [](Canvas& c) { RimCorner(c, true, true); }},
        {"images/gameContainer-topRight.png", 10, 20, [](Canvas& c) { RimCorner(c, true, false); }},
        {"images/gameContainer-bottomLeft.png", 10, 20, [](Canvas& c) { RimCorner(c, false, true); }},
        {"images/gameContainer-bottomRight.png", 10, 20, [](Canvas& c) { RimCorner(c, false, false); }},
    };
}
} // namespace assetgen
