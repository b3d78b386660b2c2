/*
 * Draws the tutorial's pictures in code: the five how-to-play slides with their heading and slider
 * dots, and the heading, messages and button of the Extreme tutorial. The two functions at the end
 * return tables that pair a frame's name and size with the function that draws it, and that
 * function reads the size back from the canvas. A slide first lays down its card, then puts
 * miniature lines, boxes and dots on top, so the order of calls decides what covers what. The
 * cairo path belongs to the canvas and is shared by all the helpers, so code that builds one by
 * hand clears it first.
 */
#include "Assets.h"

#include <algorithm>
#include <cmath>

namespace assetgen
{
namespace
{
const Color HeadingGold = Color::Hex(0xffd44d);

// Board pieces in miniature, drawn like the real ones so the slides teach what the board shows.
// Every slide keeps its drawing above the caption and out of the band, about 40 units high
// and 110 below the slide's centre, where the Info popup's carousel draws its page dots.
void MiniDot(Canvas& c, double x, double y, double r = 11)
{
    c.Shadow([&](Canvas& k) { k.Circle(x, y, r); }, 2, 0, 1.5, Color::Hex(0x000000, 0.4));
    c.Circle(x, y, r);
    // The gradient's centre is moved up and left by 0.3 r, which puts the farthest point of the
    // rim about 1.42 r away. The outer radius of 1.5 r therefore still reaches past the whole dot.
    c.FillRadial(x - r * 0.3, y - r * 0.3, 0, r * 1.5, pal::Dot.Lighter(0.35), pal::Dot.Darker(0.2));
    c.Circle(x - r * 0.3, y - r * 0.35, r * 0.3);
    c.Fill(Color::Hex(0xffffff, 0.5));
}

// Strokes the same segment twice, dark at the full width t and then in the base colour 3 units
// narrower, which leaves a rim of 1.5 on each side. The default of 13 gives a core of 10, and t
// has to stay above 3.
void MiniLine(Canvas& c, double x0, double y0, double x1, double y1, const Color& base, double t = 13)
{
    cairo_t* cr = c.Cr();
    auto path = [&](Canvas& k) { k.Capsule(x0, y0, x1, y1, t); };
    c.Shadow(path, 2, 0, 1.5, Color::Hex(0x000000, 0.3));
    // cairo_move_to only starts a new sub-path, so without this call anything left in the path
    // would be stroked along with the line.
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    c.Stroke(base.Darker(0.3), t);
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    c.Stroke(base, t - 3);
}

// Marks the line to be drawn now. The halo is the shadow of a capsule 16 thick with no offset, so
// it spreads evenly around the narrower core stroked over it.
void MiniGlow(Canvas& c, double x0, double y0, double x1, double y1, const Color& halo, const Color& core)
{
    auto path = [&](Canvas& k) { k.Capsule(x0, y0, x1, y1, 16); };
    c.Shadow(path, 10, 0, 0, halo);
    cairo_new_path(c.Cr());
    cairo_move_to(c.Cr(), x0, y0);
    cairo_line_to(c.Cr(), x1, y1);
    c.Stroke(core, 8);
}

// The box is given by its centre. The slides pass s - 28 by s - 26, which is 92 by 94 for dots 120
// apart, so 14 units stay free at the sides and 13 above and below for the lines between the dots.
void MiniBox(Canvas& c, double cx, double cy, double w, double h, bool player)
{
    const Color base = player ? pal::Green : pal::Red;
    c.RoundRect(cx - w / 2, cy - h / 2, w, h, w * 0.16);
    // The final true keeps the path, which the outline below still needs.
    c.FillVertical(cy - h / 2, cy + h / 2, base.Lighter(0.28), base.Darker(0.08), true);
    c.Stroke(base.Darker(0.3), 2);
    if (player)
        FacePlayer(c, cx, cy + 2, w * 0.6, Color::Hex(0xffffff, 0.92));
    else
        FaceComputer(c, cx, cy + 3, w * 0.6, Color::Hex(0xffffff, 0.92));
}

// A curved arrow from (x0, y0) to (x1, y1), bulging by `bend` to the left of its direction.
void CurvedArrow(Canvas& c, double x0, double y0, double x1, double y1, double bend, const Color& ink)
{
    cairo_t* cr = c.Cr();
    const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    // Unit normal on the left of the direction of travel, with y growing downwards: an arrow going
    // right gets (0, -1), which is up. The two ends must differ, as len is the divisor.
    const double nx = dy / len, ny = -dx / len;
    // This is the control point of a quadratic curve, and the curve passes only half as far from
    // the straight line. A bend of 40 lifts the middle of the arrow by 20.
    const double qx = mx + nx * bend, qy = my + ny * bend;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    // Cairo has only cubic curves; control points two thirds of the way from each end to q give
    // exactly the same curve as the quadratic.
    cairo_curve_to(cr, (x0 + 2 * qx) / 3, (y0 + 2 * qy) / 3, (x1 + 2 * qx) / 3, (y1 + 2 * qy) / 3, x1, y1);
    c.Stroke(ink, 7);
    // The direction from the last control point to the end is the curve's tangent there, so the
    // head follows the bend and not the straight line between the ends.
    const double ax = x1 - (x1 + 2 * qx) / 3, ay = y1 - (y1 + 2 * qy) / 3;
    const double al = std::hypot(ax, ay), ux = ax / al, uy = ay / al;
    // The tip lies 12 beyond (x1, y1) and the base 10 behind it, so callers must leave that much
    // room past the end they give.
    c.Polygon({{x1 + ux * 12, y1 + uy * 12},
               {x1 - ux * 10 + uy * 13, y1 - uy * 10 - ux * 13},
               {x1 - ux * 10 - uy * 13, y1 - uy * 10 + ux * 13}});
    c.Fill(ink);
}

// The plate grows with its text: at size 30 it is 36 wider than the text and 48 high. Callers give
// only the centre, so a longer text spreads to both sides.
void Tag(Canvas& c, const std::string& text, double cx, double cy, const Color& base, double size = 30)
{
    const double tw = c.TextWidth(text, size);
    const double w = tw + size * 1.2, h = size * 1.6;
    Plate(c, cx - w / 2, cy - h / 2, w, h, h * 0.42, base, size / 6, false);
    PlateLabel(c, text, cx, cy - size / 12, tw + 4, size * 0.87, size, base);
}

// The card every slide sits on: a numbered title at the top and a caption at the bottom.
void SlideCard(Canvas& c, int number, const std::string& title, const std::vector<std::string>& caption)
{
    const double w = c.W(), h = c.H(), m = 8;
    // The shadow's shape starts 2 lower than the card but ends at the same bottom edge. The margin
    // m leaves room for the blur inside the frame.
    c.Shadow([&](Canvas& k) { k.RoundRect(m, m + 2, w - 2 * m, h - 2 * m - 2, 34); }, 6, 0, 3,
             Color::Hex(0x000000, 0.4));
    c.RoundRect(m, m, w - 2 * m, h - 2 * m, 34);
    c.FillVertical(m, h - m, pal::Cream, pal::CreamDark, true);
    c.Stroke(pal::WoodDark, 3);
    // Title strip.
    const double by = 58;
    RoundPlate(c, 62, by, 30, pal::Orange, 5, false);
    TextStyle num;
    num.size = 36;
    num.fill = pal::White;
    num.outline = 2.5;
    num.outlineColor = pal::Orange.Darker(0.5);
    c.Text(std::to_string(number), 62, by - 2.5, num);
    TextStyle t;
    // The title starts at x = 112 and may take w - 170, so on a slide 599 wide it ends at 541 at
    // the latest; a longer title gets smaller letters.
    t.size = c.FitSize({title}, w - 130 - 40, 40, 46);
    t.fill = pal::Ink;
    t.align = HAlign::Left;
    c.Text(title, 112, by - 2, t);
    cairo_new_path(c.Cr());
    cairo_move_to(c.Cr(), 30, 104);
    cairo_line_to(c.Cr(), w - 30, 104);
    c.Stroke(pal::WoodDark.WithAlpha(0.2), 2);
    TextStyle cap;
    // Captions are in mixed case; leave room under the baseline for descenders.
    cap.size = c.FitSize(caption, w - 70, 66, 31, 1.35);
    cap.fill = pal::Ink.Lighter(0.1);
    // The line spacing must match the one given to FitSize, or the fitted height no longer holds.
    // The caption hangs from the bottom edge, at 440 on a slide 510 high and 401 on one 471 high,
    // while the drawings use fixed heights from the top.
    c.TextBlock(caption, w / 2, h - 70, 1.35, cap);
}

void Slide1(Canvas& c)
{
    SlideCard(c, 1, "DRAW A LINE", {"Touch the gap between two dots,", "then let go to draw your line."});
    // The diagram and the hand keep above the band of the page dots.
    const double cx = c.W() / 2, cy = 185, s = 130;
    const double x0 = cx - s, y0 = cy - s / 2;
    MiniLine(c, x0, y0, x0 + s, y0, pal::Green);
    MiniLine(c, x0 + 2 * s, y0, x0 + 2 * s, y0 + s, pal::Red);
    MiniGlow(c, x0 + s, y0 + s, x0 + 2 * s, y0 + s, Color::Hex(0xffc400, 0.8), Color::Hex(0xffe27a));
    // Dots come after the lines to cover their ends.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i)
            MiniDot(c, x0 + i * s, y0 + j * s);
    IconHand(c, x0 + 1.55 * s, y0 + s + 4, 80);
}

void Slide2(Canvas& c)
{
    SlideCard(c, 2, "CAPTURE A BOX", {"Draw the fourth side of a box", "to make it yours."});
    // This slide is only 471 high, so its band starts near 325; the lower dots, centred at 288,
    // end at 299.
    const double s = 120, cy = 228;
    const double ax = 70, ay = cy - s / 2;
    MiniLine(c, ax, ay, ax + s, ay, pal::Green);
    MiniLine(c, ax, ay, ax, ay + s, pal::Red);
    MiniLine(c, ax, ay + s, ax + s, ay + s, pal::Red);
    MiniGlow(c, ax + s, ay, ax + s, ay + s, Color::Hex(0xffc400, 0.8), Color::Hex(0xffe27a));
    for (double dx : {0.0, s})
        for (double dy : {0.0, s})
            MiniDot(c, ax + dx, ay + dy);
    CurvedArrow(c, ax + s + 40, cy, c.W() - 70 - s - 40, cy, 40, pal::Orange);
    const double bx = c.W() - 70 - s;
    MiniBox(c, bx + s / 2, cy, s - 28, s - 26, true);
    MiniLine(c, bx, ay, bx + s, ay, pal::Green);
    MiniLine(c, bx, ay, bx, ay + s, pal::Red);
    MiniLine(c, bx, ay + s, bx + s, ay + s, pal::Red);
    // The right-hand box repeats the three sides of the left one, and the side that glows there is
    // now a line in the player's green.
    MiniLine(c, bx + s, ay, bx + s, ay + s, pal::Green);
    for (double dx : {0.0, s})
        for (double dy : {0.0, s})
            MiniDot(c, bx + dx, ay + dy);
}

void Slide3(Canvas& c)
{
    SlideCard(c, 3, "MOVE AGAIN", {"Every box you capture", "gives you another move!"});
    const double s = 120, cy = 255;
    const double x0 = c.W() / 2 - s, y0 = cy - s / 2;
    MiniBox(c, x0 + s / 2, cy, s - 28, s - 26, true);
    MiniLine(c, x0, y0, x0 + s, y0, pal::Red);
    MiniLine(c, x0, y0, x0, y0 + s, pal::Green);
    MiniLine(c, x0, y0 + s, x0 + s, y0 + s, pal::Red);
    MiniLine(c, x0 + s, y0, x0 + s, y0 + s, pal::Green);
    MiniLine(c, x0 + s, y0, x0 + 2 * s, y0, pal::Red);
    MiniLine(c, x0 + s, y0 + s, x0 + 2 * s, y0 + s, pal::Green);
    MiniGlow(c, x0 + 2 * s, y0, x0 + 2 * s, y0 + s, Color::Hex(0xffc400, 0.8), Color::Hex(0xffe27a));
    for (int i = 0; i < 3; ++i)
        for (double dy : {0.0, s})
            MiniDot(c, x0 + i * s, y0 + dy);
    // Ends 8 below the upper row and is drawn after the dots, so the head lies over the top of the
    // glowing side, the one that would complete the second box.
    CurvedArrow(c, x0 + s / 2, y0 - 22, x0 + 2 * s - 4, y0 + 8, 55, pal::Orange);
    Tag(c, "+1 MOVE", x0 + 2 * s + 40, y0 - 58, pal::Orange);
}

void ScoreChip(Canvas& c, double cx, double cy, int score, bool player)
{
    const Color base = player ? pal::Green : pal::Red;
    // The plate is centred on (cx, cy). The digits have a fixed size and are not fitted, which
    // suits the one-digit scores used here.
    Plate(c, cx - 44, cy - 34, 88, 68, 18, base, 5, false);
    TextStyle t;
    t.size = 44;
    t.fill = pal::White;
    t.outline = 2.5;
    t.outlineColor = base.Darker(0.5);
    c.Text(std::to_string(score), cx, cy - 3, t);
}

void Slide4(Canvas& c)
{
    SlideCard(c, 4, "MOST BOXES WINS", {"Capture more boxes than the computer.", "A tie counts as a loss!"});
    const double w = c.W();
    for (int side = 0; side < 2; ++side)
    {
        const double cx = side == 0 ? w * 0.27 : w * 0.73;
        // The left column shows a win by 5 to 3, the right one a 4 to 4 tie, which is labelled as
        // lost. Both share out the same eight boxes.
        const int a = side == 0 ? 5 : 4, b = side == 0 ? 3 : 4;
        ScoreChip(c, cx - 62, 190, a, true);
        ScoreChip(c, cx + 62, 190, b, false);
        TextStyle vs;
        vs.size = 40;
        vs.fill = pal::Ink.WithAlpha(0.75);
        c.Text(side == 0 ? ">" : "=", cx, 186, vs);
        Tag(c, side == 0 ? "YOU WIN" : "YOU LOSE", cx, 282, side == 0 ? pal::Green : pal::Red);
    }
    cairo_new_path(c.Cr());
    cairo_move_to(c.Cr(), w / 2, 140);
    cairo_line_to(c.Cr(), w / 2, 320);
    c.Stroke(pal::WoodDark.WithAlpha(0.2), 2);
}

void Slide5(Canvas& c)
{
    SlideCard(c, 5, "BEAT THE CLOCK", {"Fill the board before the", "two-minute clock runs out!"});
    // The clock keeps above the band of the carousel's page dots, as on every slide.
    const double cy = 222;
    c.Shadow([&](Canvas& k) { k.Circle(175, cy + 4, 76); }, 6, 0, 3, Color::Hex(0x000000, 0.3));
    IconClock(c, 175, cy + 9, 190, pal::White, pal::Ink);
    const double px = 300, pw = 230, ph = 96;
    Plate(c, px, cy - ph / 2, pw, ph, 24, Color::Hex(0x24486b), 6, false);
    // The dark display is 62 high and leaves 12 above but 22 below. Its middle is therefore at cy
    // - 5, where the digits are centred.
    c.RoundRect(px + 16, cy - ph / 2 + 12, pw - 32, ph - 34, 12);
    c.Fill(Color::Hex(0x0a1726));
    TextStyle t;
    t.size = 52;
    t.fill = Color::Hex(0xffe08a);
    t.tracking = 3;
    c.Text("02:00", px + pw / 2, cy - 5, t);
}

void HowToPlay(Canvas& c)
{
    HeadingText(c, {"HOW TO PLAY"}, c.W() / 2, c.H() / 2, c.W(), c.H() * 1.2, 200, HeadingGold,
                pal::NavyDeep);
}

void SliderActive(Canvas& c)
{
    const double cx = c.W() / 2, cy = c.H() / 2, r = 13;
    c.Shadow([&](Canvas& k) { k.Circle(cx, cy, r + 2); }, 3, 0, 1.5, Color::Hex(0x000000, 0.45));
    c.Circle(cx, cy, r + 2);
    c.Fill(pal::White);
    // The gold disc has radius 12 on a white one of 15, which leaves a white ring 3 wide.
    c.Circle(cx, cy, r - 1);
    c.FillRadial(cx - 3, cy - 3, 0, r * 1.4, pal::Gold.Lighter(0.3), pal::Orange);
}

void SliderInactive(Canvas& c)
{
    const double cx = c.W() / 2, cy = c.H() / 2, r = 9.5;
    c.Circle(cx, cy, r);
    // The fill must keep the path, because the outline is stroked along the same circle.
    c.FillPreserve(Color::Hex(0xffffff, 0.45));
    c.Stroke(Color::Hex(0x0b2a3f, 0.5), 2);
}

// A message of the Extreme tutorial: white lines, with an optional pictogram on their left; the
// pictogram and the text are centred together in the frame.
void Message(Canvas& c, const std::vector<std::string>& lines, double iconW,
             const std::function<void(Canvas&, double cx, double cy)>& icon)
{
    // An empty icon function, such as the nullptr of the third message, also drops the gap, so the
    // text alone is centred.
    const double w = c.W(), h = c.H(), gap = icon ? 14 : 0;
    const double lineGap = 1.18;
    TextStyle t;
    // The capitals fill most of the height; what is left holds the descenders of the last line.
    t.size = c.FitSize(lines, w - iconW - gap - 8, h * 0.82, 40, lineGap);
    t.fill = pal::White;
    t.shadowBlur = 2.5;
    t.shadowDy = 1.5;
    t.shadowColor = Color::Hex(0x000000, 0.5);
    double textW = 0;
    for (const auto& line : lines)
        textW = std::max(textW, c.TextWidth(line, t.size));
    // Icon, gap and widest line are centred as one row. With w = 527, an icon of 70, a gap of 14
    // and text 400 wide, left is 21.5, the icon's centre 56.5 and the text's centre 305.5. Text
    // that keeps to the fitted width leaves at least 4 at each edge.
    const double left = (w - iconW - gap - textW) / 2;
    if (icon)
        icon(c, left + iconW / 2, h / 2);
    c.TextBlock(lines, left + iconW + gap + textW / 2, h / 2 - t.size * 0.1, lineGap, t);
}

void ExtremeHeading(Canvas& c)
{
    const double w = c.W(), h = c.H();
    // Holding the text to w - 110 leaves 55 at each end for the bolts, which are centred 28 from
    // the edges.
    HeadingText(c, {"EXTREME MODE"}, w / 2, h / 2, w - 110, h * 1.15, 200, Color::Hex(0xff7043),
                pal::NavyDeep);
    for (double x : {28.0, w - 28})
    {
        c.Shadow([&](Canvas& k) { IconBolt(k, x, h / 2, 50, pal::White); }, 2, 0, 2,
                 Color::Hex(0x000000, 0.5));
        IconBolt(c, x, h / 2, 50, pal::Gold);
    }
}
} // namespace

// The slides place their drawings at fixed heights, so changing a height here moves the caption
// and the page dots' band but not the diagram.
std::vector<FrameAsset> Sheet1Frames()
{
    return {
        {"HowToPlayText", 380, 46, HowToPlay, {}},
        {"Slide1", 599, 510, Slide1, {}},
        {"Slide2", 599, 471, Slide2, {}},
        {"Slide3", 599, 510, Slide3, {}},
        {"Slide4", 599, 471, Slide4, {}},
        {"Slide5", 599, 510, Slide5, {}},
        {"SliderActive", 40, 40, SliderActive, {}},
        {"SliderInactive", 26, 26, SliderInactive, FrameTrim{7, 6, 40, 40}},
    };
}

std::vector<FrameAsset> ExtremeTutorialFrames()
{
    return {
        {"ExtremeModeHeading", 539, 56, ExtremeHeading, {}},
        {"ExtremeMode-Msg1",
         527,
         66,
         [](Canvas& c)
         {
             Message(c, {"You have two seconds", "for each move!"}, 70,
                     [](Canvas& k, double x, double y) { IconClock(k, x, y + 3, 62, pal::White, pal::Ink); });
         },
         {}},
        {"ExtremeMode-Msg2",
         595,
         110,
         [](Canvas& c)
         {
             // The icon's slot is wider than the disc of 88 because the tag sits 24 to the right
             // of its centre.
             Message(c, {"Run out of time and", "the computer gets", "two moves in a row!"}, 110,
                     [](Canvas& k, double x, double y)
                     {
                         RoundPlate(k, x, y, 44, pal::Red, 5, false);
                         FaceComputer(k, x, y + 2, 56, pal::White);
                         // Drawn last to overlap the disc. At size 26 the plate is 41.6 high and
                         // ends 54.8 below the middle, just inside the 55 that this frame has.
                         Tag(k, "x2", x + 24, y + 34, pal::Orange, 26);
                     });
         },
         {}},
        {"ExtremeMode-Msg3",
         521,
         27,
         [](Canvas& c) { Message(c, {"There is no music in Extreme mode."}, 0, nullptr); },
         {}},
        {"LetsPlay",
         498,
         164,
         [](Canvas& c)
         {
             LabelButton(c, "LET'S PLAY", pal::Green, false,
                         [](Canvas& k, double x, double y, double s)
                         { IconPlay(k, x, y, s * 0.75, pal::White); });
         },
         {}},
    };
}
} // namespace assetgen
