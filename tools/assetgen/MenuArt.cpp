/*
 * Draws the artwork of the second atlas sheet: logo, mode buttons, stat headings, round buttons,
 * toggles and the parts of the turn display. Sheet2Frames lists each frame's name, size and draw
 * function; the drawing happens later, when that function is called with a canvas. Functions such
 * as ModeButton and Toggle therefore return lambdas that hold their settings by value. Shapes are
 * placed largely from the canvas size, so changing a frame's size in the list also moves its
 * contents. In the buttons, Plate or RoundPlate comes first because it returns the height from
 * which the face's content is placed.
 */
#include "Assets.h"

#include <cmath>

namespace assetgen
{
namespace
{
const Color HeadingGold = Color::Hex(0xffd44d);

// The main screen's logo: a little board emblem, the name, and the tagline on a ribbon.
void Logo(Canvas& c)
{
    const double w = c.W(), h = c.H();
    // Emblem: a 3 x 1 strip of boxes, one captured by each player.
    const double cell = 44, ex = w / 2 - cell * 1.5, ey = 14;
    // In the 459-unit frame ex is 163.5, so the three boxes run from 163.5 to 295.5, and the board
    // reaches 14 units past them on both sides.
    c.Shadow([&](Canvas& k) { k.RoundRect(ex - 14, ey - 10, cell * 3 + 28, cell + 20, 18); }, 6, 0, 3,
             Color::Hex(0x000000, 0.35));
    c.RoundRect(ex - 14, ey - 10, cell * 3 + 28, cell + 20, 18);
    c.FillVertical(ey, ey + cell, pal::Cream, pal::CreamDark, true);
    c.Stroke(pal::WoodDark, 3);
    const double inset = 7;
    c.RoundRect(ex + inset, ey + 4 + inset * 0.3, cell - 2 * inset, cell - 2 * inset, 6);
    c.Fill(pal::Green);
    // The face follows the square's own offsets: with ey at 14 the square runs from y 20.1 to 50.1
    // and the face is centred on 35.1.
    FacePlayer(c, ex + cell / 2, ey + 4 + cell / 2 - inset * 0.7, 28, pal::White);
    c.RoundRect(ex + 2 * cell + inset, ey + 4 + inset * 0.3, cell - 2 * inset, cell - 2 * inset, 6);
    c.Fill(pal::Red);
    FaceComputer(c, ex + 2.5 * cell, ey + 4 + cell / 2 - inset * 0.5, 28, pal::White);
    cairo_t* cr = c.Cr();
    const double ly = ey + 4 - 2, ly2 = ey + cell - 2;
    // Each move_to starts a separate segment, so a single Stroke draws both the top and the right
    // edge of the first box.
    cairo_new_path(cr);
    cairo_move_to(cr, ex, ly);
    cairo_line_to(cr, ex + cell, ly);
    cairo_move_to(cr, ex + cell, ly);
    cairo_line_to(cr, ex + cell, ly2);
    c.Stroke(pal::Green, 5);
    cairo_new_path(cr);
    cairo_move_to(cr, ex + 2 * cell, ly2);
    cairo_line_to(cr, ex + 3 * cell, ly2);
    cairo_move_to(cr, ex + 2 * cell, ly);
    cairo_line_to(cr, ex + 2 * cell, ly2);
    c.Stroke(pal::Red, 5);
    // Dots go last to cover the line ends: four columns by two rows make eight.
    for (int i = 0; i <= 3; ++i)
        for (double y : {ly, ly2})
        {
            c.Circle(ex + i * cell, y, 6);
            c.Fill(pal::Dot);
        }
    HeadingText(c, {"QUILLOMAT"}, w / 2, 128, w - 6, 120, 200, HeadingGold, pal::NavyDeep);
    const double rw = w * 0.78, rh = 62, ry = h - rh - 6;
    Ribbon(c, (w - rw) / 2, ry, rw, rh, pal::Red);
    TextStyle t;
    t.size = c.FitSize({"DOTS AND BOXES"}, rw * 0.64, rh * 0.42, 40);
    t.fill = pal::White;
    t.outline = t.size * 0.07;
    t.outlineColor = pal::RedDark.Darker(0.3);
    t.tracking = 2;
    c.Text("DOTS AND BOXES", w / 2, ry + rh * 0.78 / 2, t);
}

// A mode button: a wide plate, the mode's name, and one to three stars for its difficulty.
DrawFn ModeButton(const std::string& label, const Color& base, int stars, bool bolt = false)
{
    return [=](Canvas& c)
    {
        const double m = 5, w = c.W() - 2 * m, h = c.H() - 2 * m, lip = 8;
        const double fy = Plate(c, m, m * 0.6, w, h, 34, base, lip, false);
        const double faceH = h - lip, cy = fy + faceH / 2;
        const double starsW = 3 * 30;
        // The three stars take 90 units and end 34 short of the plate's edge: in a 512-unit frame
        // sx is 383 and the centres are 398, 428 and 458.
        const double sx = m + w - 34 - starsW;
        for (int i = 0; i < 3; ++i)
        {
            const double x = sx + 15 + i * 30;
            IconStar(c, x, cy + 1.5, 14, base.Darker(0.45));
            IconStar(c, x, cy, 13, i < stars ? pal::Gold : base.Darker(0.25));
        }
        // In a 512-unit frame the label is fitted between x 85 and 373. The 20 and 40 keep the
        // left end free for the bolt centred on x 55, and apply without a bolt too, so the names
        // stay aligned between modes.
        const double left = m + 40, right = sx - 10;
        PlateLabel(c, label, (left + right) / 2 + 20, cy, right - left - 40, faceH * 0.5, 60, base);
        if (bolt)
            IconBolt(c, m + 50, cy, 46, pal::Gold);
    };
}

void StatLabel(Canvas& c, const std::string& text)
{
    TextStyle t;
    // The last argument matches t.tracking, and tw below is measured with it as well, so a change
    // to one has to be made to all.
    t.size = c.FitSize({text}, c.W() * 0.7, c.H() * 0.72, 40, 1.0, 1.5);
    t.tracking = 1.5;
    t.fill = HeadingGold;
    t.outline = t.size * 0.06;
    t.outlineColor = pal::NavyDeep;
    c.Text(text, c.W() / 2, c.H() / 2, t);
    const double tw = c.TextWidth(text, t.size, t.tracking);
    for (int side = -1; side <= 1; side += 2)
    {
        // The rules run from 10 units beside the text to 8 units from the frame's edge: in a
        // 243-unit frame they end at x 8 and 235.
        const double x0 = c.W() / 2 + side * (tw / 2 + 10), x1 = c.W() / 2 + side * (c.W() / 2 - 8);
        cairo_new_path(c.Cr());
        cairo_move_to(c.Cr(), x0, c.H() / 2);
        cairo_line_to(c.Cr(), x1, c.H() / 2);
        c.Stroke(HeadingGold.WithAlpha(0.7), 2.5);
        c.Circle(x1, c.H() / 2, 3.5);
        c.Fill(HeadingGold);
    }
}

using IconFn = std::function<void(Canvas&, double cx, double cy, double s)>;

// A round footer or settings-bar button with a white pictogram that has a soft dark edge.
DrawFn RoundButton(const Color& base, IconFn icon, double iconScale = 0.56)
{
    return [=](Canvas& c)
    {
        // H - 6 leaves room for the 6 passed to RoundPlate. A 112 x 112 frame gives r 50, and an
        // iconScale of 0.58 then makes the icon size 58.
        const double r = std::min(c.W(), c.H() - 6) / 2 - 3;
        const double cx = c.W() / 2;
        const double fy = RoundPlate(c, cx, c.H() / 2 - 1, r, base, 6, false);
        const double s = r * 2 * iconScale;
        c.Shadow([&](Canvas& k) { icon(k, cx, fy, s); }, 2, 0, 1.5, base.Darker(0.6).WithAlpha(0.8));
        icon(c, cx, fy, s);
    };
}

// Adapts an icon function to IconFn by fixing its colour. The parameter list must match exactly,
// because a function pointer carries no default arguments; an icon that needs more settings is
// called directly, as in Toggle.
IconFn White(void (*icon)(Canvas&, double, double, double, const Color&))
{
    return [icon](Canvas& k, double x, double y, double s) { icon(k, x, y, s, pal::White); };
}

void SettingsBar(Canvas& c)
{
    const double w = c.W(), h = c.H(), m = 4;
    c.Shadow([&](Canvas& k) { k.RoundRect(m, m + 2, w - 2 * m, h - 2 * m - 2, (h - 2 * m) / 2); }, 5, 0, 3,
             Color::Hex(0x000000, 0.45));
    c.RoundRect(m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2);
    c.FillVertical(m, h - m, Color::Hex(0x1d4a6b, 0.95), Color::Hex(0x0d2640, 0.95), true);
    c.Stroke(pal::Cream, 4);
    c.RoundRect(m + 7, m + 7, w - 2 * m - 14, h - 2 * m - 14, (h - 2 * m - 14) / 2);
    c.Stroke(Color::Hex(0xffffff, 0.12), 2);
}

// The game-network buttons: a round white badge with a controller on one device family, a wide
// green plate with a controller and a trophy on the other. Neither shows any company's mark.
void NetworkRound(Canvas& c)
{
    const double r = std::min(c.W(), c.H() - 6) / 2 - 3, cx = c.W() / 2;
    const double fy = RoundPlate(c, cx, c.H() / 2 - 1, r, Color::Hex(0xf4f6fa), 6, false);
    IconController(c, cx, fy + 2, r * 1.25, pal::Purple, Color::Hex(0xf4f6fa));
    IconStar(c, cx, fy - r * 0.5, r * 0.2, pal::Gold.Darker(0.1));
}

void NetworkWide(Canvas& c)
{
    const double m = 3, w = c.W() - 2 * m, h = c.H() - 2 * m - 3;
    const double fy = Plate(c, m, m, w, h, 30, pal::Green, 6, false);
    const double cy = fy + (h - 6) / 2;
    IconController(c, m + w * 0.38, cy + 2, 48, pal::White, pal::Green);
    IconTrophy(c, m + w * 0.76, cy + 3, 34, pal::Gold);
}

DrawFn Toggle(bool music, bool on)
{
    const Color base = on ? Color::Hex(0x17a2b8) : Color::Hex(0x7b8794);
    return [=](Canvas& c)
    {
        const double r = std::min(c.W(), c.H() - 6) / 2 - 3, cx = c.W() / 2;
        const double fy = RoundPlate(c, cx, c.H() / 2 - 1, r, base, 6, false);
        const double s = r * 1.15;
        // One lambda serves both the shadow and the final drawing, so they stay in step. The note
        // looks the same on or off; the speaker moves 3 units right while on and is centred while
        // off.
        auto icon = [&](Canvas& k)
        {
            if (music)
                IconNote(k, cx, fy, s, pal::White);
            else
                IconSpeaker(k, cx + (on ? 3 : 0), fy, s, pal::White, on);
        };
        c.Shadow([&](Canvas& k) { icon(k); }, 2, 0, 1.5, base.Darker(0.6).WithAlpha(0.8));
        icon(c);
        if (!on)
            IconCross(c, cx, fy, s * 0.8, Color::Hex(0xff4b4b), pal::White);
    };
}

// The turn bar: the player's green on the left half, the computer's red on the right, with
// candy stripes. It is seen through a window narrower than one half, so only one colour shows
// at rest; the split passes through the window when the bar slides.
void ProgressBar(Canvas& c)
{
    const double w = c.W(), h = c.H();
    cairo_t* cr = c.Cr();
    c.RoundRect(0, 0, w, h, h / 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    const Color g = pal::Green, r = pal::Red;
    cairo_pattern_add_color_stop_rgb(p, 0, g.r, g.g, g.b);
    // The two stops around the middle keep the colour change short: on 480 units it runs from
    // 235.2 to 244.8.
    cairo_pattern_add_color_stop_rgb(p, 0.49, g.r, g.g, g.b);
    cairo_pattern_add_color_stop_rgb(p, 0.51, r.r, r.g, r.b);
    cairo_pattern_add_color_stop_rgb(p, 1, r.r, r.g, r.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    // cairo_fill used up the first path, so the outline is built again, now as the clip that keeps
    // stripes and shading inside the round ends.
    c.RoundRect(0, 0, w, h, h / 2);
    cairo_clip(cr);
    // Stripes lean right by 0.7 * h, 26.6 units at h 38, and start at -h to cover the left end.
    // Each is 12 wide with 14 between.
    for (double x = -h; x < w + h; x += 26)
    {
        c.Polygon({{x, h}, {x + 12, h}, {x + 12 + h * 0.7, 0}, {x + h * 0.7, 0}});
        c.Fill(Color::Hex(0xffffff, 0.16));
    }
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(shade, 0, 1, 1, 1, 0.4);
    cairo_pattern_add_color_stop_rgba(shade, 0.45, 1, 1, 1, 0.05);
    cairo_pattern_add_color_stop_rgba(shade, 0.55, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.3);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
    // The rim is drawn after the clip is lifted. A 2-unit stroke centred 1 unit inside the edge
    // reaches exactly to it.
    c.RoundRect(1, 1, w - 2, h - 2, h / 2 - 1);
    c.Stroke(Color::Hex(0x000000, 0.35), 2);
}

DrawFn Indicator(bool player)
{
    return [player](Canvas& c)
    {
        const Color base = player ? pal::Green : pal::Red;
        // The radius comes from the width alone: 49 x 54 gives r 22.5, and the extra height leaves
        // room for the 5 passed to RoundPlate.
        const double r = c.W() / 2 - 2, cx = c.W() / 2;
        const double fy = RoundPlate(c, cx, c.H() / 2 - 1, r, base, 5, false);
        c.Circle(cx, fy, r - 1);
        c.Stroke(pal::White, 2.5);
        if (player)
            FacePlayer(c, cx, fy + 1, r * 1.45, pal::White);
        else
            FaceComputer(c, cx, fy + 2, r * 1.35, pal::White);
    };
}

// The turn arrows point inwards, at their side's indicator: the green one (left of the bar)
// points right, the red one (right of the bar) points left.
DrawFn Arrow(bool player)
{
    return [player](Canvas& c)
    {
        const Color base = player ? pal::Green : pal::Red;
        const double w = c.W(), h = c.H(), m = 3;
        // Swapping tip and back mirrors the triangle: in a 26-unit frame green has its tip at 23
        // and its back at 3, red the reverse.
        const double tip = player ? w - m : m, back = player ? m : w - m;
        auto shape = [&](Canvas& k) { k.Polygon({{back, m}, {tip, h / 2}, {back, h - m}}); };
        c.Shadow(shape, 2, 0, 1.5, Color::Hex(0x000000, 0.4));
        shape(c);
        c.FillVertical(m, h - m, base.Lighter(0.35), base.Darker(0.1), true);
        cairo_set_line_join(c.Cr(), CAIRO_LINE_JOIN_ROUND);
        c.Stroke(pal::White, 2.2);
    };
}
} // namespace

std::vector<FrameAsset> Sheet2Frames()
{
    std::vector<FrameAsset> frames = {
        {"Logo", 459, 273, Logo, {}},
        {"EasyButton", 512, 90, ModeButton("EASY", pal::Green, 1), {}},
        {"HardButton", 512, 90, ModeButton("HARD", pal::Orange, 2), {}},
        {"ExtremeButton", 512, 90, ModeButton("EXTREME", pal::Red, 3, true), {}},
        {"YourWins", 243, 25, [](Canvas& c) { StatLabel(c, "YOUR WINS"); }, {}},
        {"BestTime", 243, 25, [](Canvas& c) { StatLabel(c, "BEST TIME"); }, {}},
        {"SettingsButton", 112, 112, RoundButton(pal::Blue, White(IconGear), 0.58), {}},
        {"MoreAppsButton", 112, 112, RoundButton(pal::Purple, White(IconGrid), 0.5), {}},
        {"InfoButton", 113, 113, RoundButton(pal::Orange, White(IconInfo), 0.56), {}},
        {"SettingsBar", 401, 114, SettingsBar, {}},
        {"Apple_GameCenterButton", 81, 82, NetworkRound, {}},
        {"Google_GameCenterButton", 107, 82, NetworkWide, {}},
        {"FacebookButton", 78, 81, RoundButton(pal::Blue, White(IconShare), 0.55), {}},
        {"MusicOnButton", 78, 81, Toggle(true, true), {}},
        {"MusicOffButton", 78, 81, Toggle(true, false), {}},
        {"SFXOnButton", 78, 81, Toggle(false, true), {}},
        {"SFXOffButton", 78, 81, Toggle(false, false), {}},
        {"ProgressBar", 480, 38, ProgressBar, {}},
        {"GreenIndicator", 49, 54, Indicator(true), {}},
        {"RedIndicator", 49, 54, Indicator(false), {}},
        {"GreenArrow", 26, 48, Arrow(true), {}},
        {"RedArrow", 26, 48, Arrow(false), {}},
    };
    // The tutorial frames share this sheet and follow the ones listed above.
    for (auto& f : ExtremeTutorialFrames())
        frames.push_back(std::move(f));
    return frames;
}
} // namespace assetgen
