/*
 * Draws the look shared by generated images (button plates, labels, ribbons, pictograms, faces,
 * backgrounds, popup windows, headings) on a Canvas over a cairo context. The work follows the
 * painter's order: a path is built, filled or stroked, and later shapes cover earlier ones, so
 * swapping steps changes the picture. LabelButton ties the button parts together: Plate returns
 * where the face ended up, the pictogram and PlateLabel are then placed from that, and so they
 * sink with a pressed face. Pictograms are given in fractions of one size around a given point, so
 * they scale freely. The context's path, transform and clip are shared state, which is why changes
 * of transform or clip sit between a save and a restore.
 */
#include "ArtKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen
{
namespace
{
constexpr double PI = std::numbers::pi;
} // namespace

// Wraps a button drawing into one that fills a canvas with two stacked states, released in the
// upper half and pressed in the lower. On a canvas 200 high each state gets 100. The drawing is
// captured by value because the returned function outlives this call.
DrawFn TwoFrames(ButtonFn frame)
{
    return [frame](Canvas& c)
    {
        const double h = c.H() / 2;
        frame(*c.Sub(0, 0, c.W(), h), false);
        frame(*c.Sub(0, h, c.W(), h), true);
    };
}

// Returns the top of the face, sink included, so that callers can centre things on the face in
// either state. The lip is taken out of h: with h 60 and lip 6 the face is 54 high, and the whole
// plate stays within y to y + 60.
double Plate(Canvas& c, double x, double y, double w, double h, double r, const Color& base, double lip,
             bool pressed, bool shadow)
{
    const double faceH = h - lip;
    // A pressed face drops by three quarters of the lip. With a lip of 6 it moves 4.5 and still
    // leaves 1.5 of the side in view, so the plate keeps its thickness.
    const double sink = pressed ? lip * 0.75 : 0;
    const Color face = pressed ? base.Darker(0.14) : base;
    if (shadow)
    {
        const double blur = pressed ? 3 : 5;
        c.Shadow([&](Canvas& k) { k.RoundRect(x + 1, y + lip + 1, w - 2, faceH, r); }, blur, 0,
                 pressed ? 1 : 3, Color::Hex(0x000000, 0.35));
    }
    // The lip: the plate's side, seen below the face.
    c.RoundRect(x, y + lip, w, faceH, r);
    // The gradient runs over the whole lip shape, but the face drawn next hides most of it, so the
    // strip left in view shows mainly the darker end.
    c.FillVertical(y + lip, y + h, base.Darker(0.32), base.Darker(0.45));
    // The face, with a lighter top and a thin bright rim.
    const double fy = y + sink;
    c.RoundRect(x, fy, w, faceH, r);
    c.FillVertical(fy, fy + faceH, face.Lighter(0.22), face.Darker(0.04));
    // The rim is stroked centred on a path 1.2 inside the face. At 1.6 wide it covers from 0.4 to
    // 2 inside the edge, so it does not spill over the outline. The corner radius shrinks by the
    // same inset and is held at zero or more.
    c.RoundRect(x + 1.2, fy + 1.2, w - 2.4, faceH - 2.4, std::max(0.0, r - 1.2));
    c.Stroke(face.Lighter(0.45).WithAlpha(0.55), 1.6);
    // Gloss on the upper half of the face.
    const double inset = std::min(w, faceH) * 0.08 + 2;
    // The gloss fades to nothing about where its shape ends, so no lower edge shows. For a face 54
    // high and wider than that, the inset is 6.32, the shape ends 28.1 below the face's top and
    // the gradient at 27.
    c.RoundRect(x + inset, fy + inset * 0.6, w - 2 * inset, faceH * 0.45, std::max(0.0, r - inset));
    c.FillVertical(fy + inset * 0.6, fy + faceH * 0.5, Color::Hex(0xffffff, pressed ? 0.16 : 0.3),
                   Color::Hex(0xffffff, 0.0));
    return fy;
}

// Here (cx, cy) is the middle of face and lip together, so the plate takes 2r + lip in height.
// Unlike Plate it returns the centre of the face, not its top: with a lip of 8 that is cy - 4
// released and cy + 2 pressed.
double RoundPlate(Canvas& c, double cx, double cy, double r, const Color& base, double lip, bool pressed,
                  bool shadow)
{
    const double sink = pressed ? lip * 0.75 : 0;
    const Color face = pressed ? base.Darker(0.14) : base;
    const double top = cy - lip / 2;
    if (shadow)
        c.Shadow([&](Canvas& k) { k.Circle(cx, top + lip, r - 0.5); }, pressed ? 2.5 : 4, 0,
                 pressed ? 1 : 2.5, Color::Hex(0x000000, 0.38));
    c.Circle(cx, top + lip, r);
    c.FillVertical(top + lip - r, top + lip + r, base.Darker(0.32), base.Darker(0.48));
    const double fy = top + sink;
    c.Circle(cx, fy, r);
    c.FillVertical(fy - r, fy + r, face.Lighter(0.25), face.Darker(0.06));
    c.Circle(cx, fy, r - 1.3);
    c.Stroke(face.Lighter(0.5).WithAlpha(0.55), 1.6);
    // Gloss: an ellipse over the upper part of the face.
    cairo_t* cr = c.Cr();
    // The circle is squashed into an ellipse by the transform in force while its path is built.
    // Cairo keeps the path across the restore, so the gradient below can be given in canvas units.
    // The ellipse spans about fy - 0.84r to fy, which the gradient's range matches.
    cairo_save(cr);
    cairo_translate(cr, cx, fy - r * 0.42);
    cairo_scale(cr, 1.0, 0.58);
    c.Circle(0, 0, r * 0.72);
    cairo_restore(cr);
    c.FillVertical(fy - r * 0.85, fy, Color::Hex(0xffffff, pressed ? 0.16 : 0.32), Color::Hex(0xffffff, 0.0));
    return fy;
}

// Paints from back to front: both tails, both folds, the band's shadow, then the band. The tails
// hang `drop` below the band, so the band itself is only 78% of h high.
void Ribbon(Canvas& c, double x, double y, double w, double h, const Color& base)
{
    const double tail = h * 0.55, drop = h * 0.22, body = h - drop;
    // Tails, behind the band and a little lower, with a notch cut into their ends.
    for (int side = 0; side < 2; ++side)
    {
        const double dir = side == 0 ? -1 : 1;
        const double edge = side == 0 ? x : x + w;
        // Each tail runs further inwards than the band's edge, so the band hides the joint. With h
        // 100 the tail measure is 55: the tail reaches 60.5 in from the end, the band starts at
        // 35.75, and 24.75 lies hidden.
        const double inner = edge - dir * tail * 1.1;
        c.Polygon({{inner, y + drop},
                   {edge, y + drop},
                   {edge - dir * tail * 0.35, y + drop + body / 2},
                   {edge, y + h},
                   {inner, y + h}});
        c.FillVertical(y + drop, y + h, base.Darker(0.25), base.Darker(0.4));
    }
    const double bx = x + tail * 0.65, bw = w - tail * 1.3;
    for (int side = 0; side < 2; ++side)
    {
        // The fold, darkest, where the band turns behind the tail.
        const double dir = side == 0 ? -1 : 1;
        // The fold starts 1 inside the band's side and 1 above its lower edge, so that the band
        // overlaps it and no hairline shows between them.
        const double e = side == 0 ? bx + 1 : bx + bw - 1;
        c.Polygon({{e, y + body - 1}, {e + dir * tail * 0.45, y + body - 1}, {e + dir * tail * 0.45, y + h}});
        c.Fill(base.Darker(0.6));
    }
    c.Shadow([&](Canvas& k) { k.RoundRect(bx, y, bw, body, body * 0.12); }, 4, 0, 2,
             Color::Hex(0x000000, 0.35));
    c.RoundRect(bx, y, bw, body, body * 0.12);
    // The last argument keeps the path, which the dark edge stroke on the next line uses again.
    c.FillVertical(y, y + body, base.Lighter(0.22), base.Darker(0.08), true);
    c.Stroke(base.Darker(0.45), 2);
    c.RoundRect(bx + 4, y + 4, bw - 8, body - 8, body * 0.08);
    c.Stroke(Color::Hex(0xffffff, 0.3), 1.5);
}

// Draws one line of text centred on (cx, cy). It fits the size first, narrows the letters if that
// size is too small, and derives outline and shadow from the final size so that they keep their
// proportion to the letters.
void PlateLabel(Canvas& c, const std::string& text, double cx, double cy, double maxW, double maxH,
                double maxSize, const Color& base, std::optional<Box> within)
{
    TextStyle style;
    // The outline adds to the ink on both sides; a small share of the width keeps room for it.
    style.size = c.FitSize({text}, maxW * 0.92, maxH, maxSize);
    // A long label on a small plate is drawn narrower, down to LABEL_MOST_CONDENSED of its
    // width, rather than smaller than LABEL_MIN_SIZE_BESIDE_ICON: the letters' height is what
    // reads on a small window.
    double condense = 1;
    if (style.size < LABEL_MIN_SIZE_BESIDE_ICON)
    {
        // Were the minimum 20 and the fitted size 18, the letters would be narrowed to 0.9 and the
        // second fit given the width divided by 0.9. That fit still obeys maxH and maxSize, and
        // the narrowing has a floor, so a very long label can stay below the minimum.
        condense = std::max(LABEL_MOST_CONDENSED, style.size / LABEL_MIN_SIZE_BESIDE_ICON);
        style.size = c.FitSize({text}, maxW * 0.92 / condense, maxH, maxSize);
    }
    style.fill = pal::White;
    style.outline = std::max(1.0, style.size * 0.07);
    style.outlineColor = base.Darker(0.45);
    style.shadowBlur = std::max(1.0, style.size * 0.08);
    style.shadowDy = style.size * 0.06;
    style.shadowColor = Color::Hex(0x000000, 0.35);
    // Text records `within` in the coordinates it draws in, the narrowed ones below.
    if (within)
        style.within = Box{(within->x - cx) / condense, within->y - cy, within->w / condense, within->h};
    // Moving the origin to the centre before scaling makes the text narrow about its own middle;
    // scaling first would also shift the centre. The box above is converted to match: a left edge
    // at 20 with cx 100 and a factor of 0.8 becomes -100, which is drawn at 20 again.
    c.Save();
    c.Translate(cx, cy);
    cairo_scale(c.Cr(), condense, 1);
    c.Text(text, 0, 0, style);
    c.Restore();
}

// Lays out a full button on the canvas. For a height of 100 the margin is 6, the plate 88, the lip
// 8.8 and the face 79.2 high. An empty `icon` function leaves the whole width to the label.
void LabelButton(Canvas& c, const std::string& label, const Color& base, bool pressed,
                 const std::function<void(Canvas&, double, double, double)>& icon)
{
    const double margin = std::max(3.0, c.H() * 0.06);
    const double w = c.W() - 2 * margin;
    const double h = c.H() - 2 * margin;
    const double lip = std::max(4.0, h * 0.1);
    const double r = std::min(h * 0.42, 40.0);
    // The plate sits above the middle, with 0.6 of a margin over it and 1.4 under it, which leaves
    // the lower side more room for the shadow.
    const double fy = Plate(c, margin, margin * 0.6, w, h, r, base, lip, pressed);
    const double faceH = h - lip;
    const double cy = fy + faceH / 2;
    // The label keeps off the plate's rounded ends and its top and bottom edges.
    const double textRight = margin + w - r * LABEL_END_CLEARANCE;
    const double maxH = faceH * 0.5, maxSize = faceH * 0.62;
    double textLeft = margin + r * LABEL_END_CLEARANCE;
    if (icon)
    {
        const double s = faceH * 0.68;
        const double icx = margin + r * 0.3 + s * 0.62;
        // The label starts 0.6 of the pictogram's size from its centre, a tenth beyond its half
        // width. The test below uses the same 0.92 share and the same limits as PlateLabel's first
        // fit, so it foretells the size chosen there; change them together.
        const double left = icx + s * 0.6;
        // A pictogram that would leave the label too small to read on a small window gives
        // its room to the label.
        if (c.FitSize({label}, (textRight - left) * 0.92, maxH, maxSize) >= LABEL_MIN_SIZE_BESIDE_ICON)
        {
            icon(c, icx, cy, s);
            textLeft = left;
        }
    }
    const double textW = textRight - textLeft;
    PlateLabel(c, label, textLeft + textW / 2, cy, textW, maxH, maxSize, base,
               Box{textLeft, fy + faceH * 0.12, textW, faceH * 0.76});
}

void IconGear(Canvas& c, double cx, double cy, double s, const Color& ink)
{
    cairo_t* cr = c.Cr();
    const int teeth = 8;
    const double outer = s * 0.5, inner = s * 0.38, hole = s * 0.16;
    cairo_new_path(cr);
    for (int i = 0; i < teeth; ++i)
    {
        const double a0 = 2 * PI * i / teeth;
        const double half = PI / teeth;
        const double t = half * 0.55;
        cairo_line_to(cr, cx + inner * std::cos(a0 - half), cy + inner * std::sin(a0 - half));
        cairo_line_to(cr, cx + outer * std::cos(a0 - t), cy + outer * std::sin(a0 - t));
        cairo_line_to(cr, cx + outer * std::cos(a0 + t), cy + outer * std::sin(a0 + t));
        cairo_line_to(cr, cx + inner * std::cos(a0 + half), cy + inner * std::sin(a0 + half));
    }
    cairo_close_path(cr);
    // A new sub-path stops cairo from joining the outline to the hole with a line. The hole runs
    // against the outline's direction, so under cairo's default winding rule the fill leaves it
    // open.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, hole, 2 * PI, 0);
    cairo_close_path(cr);
    c.Fill(ink);
}

void IconGrid(Canvas& c, double cx, double cy, double s, const Color& ink)
{
    const double cell = s * 0.42, gap = s * 0.12;
    for (int i = 0; i < 4; ++i)
    {
        // The remainder picks the column and the integer division the row: 3 gives the right cell
        // of the lower row. Two cells and the gap span 0.96 of s.
        const double x = cx - cell - gap / 2 + (i % 2) * (cell + gap);
        const double y = cy - cell - gap / 2 + (i / 2) * (cell + gap);
        c.RoundRect(x, y, cell, cell, cell * 0.28);
        c.Fill(ink);
    }
}

// The stem and its two serifs are separate fills that overlap, so a translucent ink would show
// darker where they meet.
void IconInfo(Canvas& c, double cx, double cy, double s, const Color& ink)
{
    c.Circle(cx, cy - s * 0.32, s * 0.11);
    c.Fill(ink);
    c.RoundRect(cx - s * 0.1, cy - s * 0.14, s * 0.2, s * 0.58, s * 0.06);
    c.Fill(ink);
    c.RoundRect(cx - s * 0.2, cy - s * 0.14, s * 0.2, s * 0.1, s * 0.04);
    c.Fill(ink);
    c.RoundRect(cx - s * 0.2, cy + s * 0.36, s * 0.4, s * 0.1, s * 0.04);
    c.Fill(ink);
}

// The pad and buttons are painted over the body in `holes`, not cut out of it. To look like
// openings, that colour has to match what lies behind the pictogram.
void IconController(Canvas& c, double cx, double cy, double s, const Color& ink, const Color& holes)
{
    const double w = s, h = s * 0.56;
    c.RoundRect(cx - w / 2, cy - h / 2, w, h, h * 0.45);
    c.Fill(ink);
    c.Circle(cx - w * 0.3, cy + h * 0.32, h * 0.36);
    c.Fill(ink);
    c.Circle(cx + w * 0.3, cy + h * 0.32, h * 0.36);
    c.Fill(ink);
    // D-pad on the left, two buttons on the right.
    const double px = cx - w * 0.26, py = cy - h * 0.02, arm = h * 0.17, len = h * 0.5;
    c.RoundRect(px - len / 2, py - arm / 2, len, arm, arm * 0.3);
    c.Fill(holes);
    c.RoundRect(px - arm / 2, py - len / 2, arm, len, arm * 0.3);
    c.Fill(holes);
    c.Circle(cx + w * 0.2, cy + h * 0.06, h * 0.11);
    c.Fill(holes);
    c.Circle(cx + w * 0.33, cy - h * 0.1, h * 0.11);
    c.Fill(holes);
}

void IconTrophy(Canvas& c, double cx, double cy, double s, const Color& ink)
{
    cairo_t* cr = c.Cr();
    const double top = cy - s * 0.42, bw = s * 0.56;
    // Handles.
    cairo_new_path(cr);
    // Cairo's y axis points down, so growing angles turn clockwise on screen. From 90 to 270
    // degrees this arc passes the left side; the other handle runs backwards from 90 to -90 and
    // passes the right.
    cairo_arc(cr, cx - bw * 0.5, top + s * 0.16, s * 0.13, PI * 0.5, PI * 1.5);
    c.Stroke(ink, s * 0.07);
    cairo_new_path(cr);
    cairo_arc_negative(cr, cx + bw * 0.5, top + s * 0.16, s * 0.13, PI * 0.5, -PI * 0.5);
    c.Stroke(ink, s * 0.07);
    // Bowl.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - bw / 2, top);
    cairo_line_to(cr, cx + bw / 2, top);
    cairo_curve_to(cr, cx + bw / 2, top + s * 0.38, cx + s * 0.12, top + s * 0.48, cx + s * 0.07,
                   top + s * 0.5);
    cairo_line_to(cr, cx - s * 0.07, top + s * 0.5);
    cairo_curve_to(cr, cx - s * 0.12, top + s * 0.48, cx - bw / 2, top + s * 0.38, cx - bw / 2, top);
    cairo_close_path(cr);
    c.Fill(ink);
    // Stem and base.
    c.RoundRect(cx - s * 0.06, top + s * 0.48, s * 0.12, s * 0.2, 1);
    c.Fill(ink);
    c.RoundRect(cx - s * 0.24, top + s * 0.66, s * 0.48, s * 0.1, s * 0.03);
    c.Fill(ink);
    c.RoundRect(cx - s * 0.3, top + s * 0.76, s * 0.6, s * 0.1, s * 0.03);
    c.Fill(ink);
}

// Heights, positions and labels are parallel arrays from left to right, so the winner is index 1,
// and the star is placed over that column. The star's tip reaches 0.59s above cy, beyond half of
// s, so callers need room there.
void IconPodium(Canvas& c, double cx, double cy, double s, const Color& ink, const Color& numbers)
{
    const double bw = s * 0.32, base = cy + s * 0.42;
    const double heights[3] = {s * 0.5, s * 0.72, s * 0.36};
    const double xs[3] = {cx - bw * 1.02, cx, cx + bw * 1.02};
    const char* labels[3] = {"2", "1", "3"};
    for (int i = 0; i < 3; ++i)
    {
        c.RoundRect(xs[i] - bw / 2, base - heights[i], bw, heights[i], s * 0.04);
        c.Fill(ink);
        TextStyle t;
        t.ornament = true;
        t.size = s * 0.26;
        t.fill = numbers;
        c.Text(labels[i], xs[i], base - heights[i] + s * 0.17, t);
    }
    IconStar(c, cx, base - heights[1] - s * 0.16, s * 0.13, ink);
}

// The two ribbon strips cross, the second darker so that the crossing reads. The disc comes after
// them because it covers their cut lower ends.
void IconMedal(Canvas& c, double cx, double cy, double s, const Color& ink, const Color& ribbon)
{
    c.Polygon({{cx - s * 0.3, cy - s * 0.48},
               {cx - s * 0.1, cy - s * 0.48},
               {cx + s * 0.08, cy - s * 0.05},
               {cx - s * 0.12, cy - s * 0.05}});
    c.Fill(ribbon);
    c.Polygon({{cx + s * 0.3, cy - s * 0.48},
               {cx + s * 0.1, cy - s * 0.48},
               {cx - s * 0.08, cy - s * 0.05},
               {cx + s * 0.12, cy - s * 0.05}});
    c.Fill(ribbon.Darker(0.15));
    c.Circle(cx, cy + s * 0.16, s * 0.32);
    c.Fill(ink);
    IconStar(c, cx, cy + s * 0.17, s * 0.19, ribbon);
}

void IconShare(Canvas& c, double cx, double cy, double s, const Color& ink)
{
    cairo_t* cr = c.Cr();
    const double r = s * 0.15;
    const double ax = cx + s * 0.28, ay = cy - s * 0.3;
    const double bx = cx - s * 0.28, by = cy;
    const double dx = cx + s * 0.28, dy = cy + s * 0.3;
    // The links are stroked before the dots, which then cover the line's ends and its bend.
    cairo_new_path(cr);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    cairo_line_to(cr, dx, dy);
    c.Stroke(ink, s * 0.09);
    for (auto [px, py] : {std::pair{ax, ay}, std::pair{bx, by}, std::pair{dx, dy}})
    {
        c.Circle(px, py, r);
        c.Fill(ink);
    }
}

void IconNote(Canvas& c, double cx, double cy, double s, const Color& ink)
{
    cairo_t* cr = c.Cr();
    const double hx1 = cx - s * 0.24, hx2 = cx + s * 0.22, hy1 = cy + s * 0.3, hy2 = cy + s * 0.22;
    for (auto [hx, hy] : {std::pair{hx1, hy1}, std::pair{hx2, hy2}})
    {
        // Each head is a circle turned and flattened by the transform while the path is built; the
        // restore comes before the fill, so neither leaks into the stems drawn afterwards.
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        cairo_rotate(cr, -0.45);
        cairo_scale(cr, 1.0, 0.72);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, s * 0.15, 0, 2 * PI);
        cairo_restore(cr);
        c.Fill(ink);
    }
    const double stem = s * 0.08;
    c.Polygon({{hx1 + s * 0.06, hy1 - s * 0.02},
               {hx1 + s * 0.06 + stem, hy1 - s * 0.02},
               {hx1 + s * 0.06 + stem, cy - s * 0.36},
               {hx1 + s * 0.06, cy - s * 0.36}});
    c.Fill(ink);
    c.Polygon({{hx2 + s * 0.06, hy2 - s * 0.02},
               {hx2 + s * 0.06 + stem, hy2 - s * 0.02},
               {hx2 + s * 0.06 + stem, cy - s * 0.44},
               {hx2 + s * 0.06, cy - s * 0.44}});
    c.Fill(ink);
    // The beam rises to the right, and both stems end within its thickness: at the right side it
    // spans from 0.48s to 0.32s above cy, with the stem's top at 0.44s.
    c.Polygon({{hx1 + s * 0.06, cy - s * 0.36},
               {hx2 + s * 0.06 + stem, cy - s * 0.48},
               {hx2 + s * 0.06 + stem, cy - s * 0.32},
               {hx1 + s * 0.06, cy - s * 0.2}});
    c.Fill(ink);
}

void IconSpeaker(Canvas& c, double cx, double cy, double s, const Color& ink, bool waves)
{
    cairo_t* cr = c.Cr();
    // With waves the body moves left to make room for them, and the whole then runs from about
    // 0.42s left of cx to 0.43s right of it.
    const double x0 = cx - s * (waves ? 0.42 : 0.28);
    c.RoundRect(x0, cy - s * 0.14, s * 0.2, s * 0.28, s * 0.04);
    c.Fill(ink);
    c.Polygon({{x0 + s * 0.14, cy - s * 0.14},
               {x0 + s * 0.42, cy - s * 0.38},
               {x0 + s * 0.42, cy + s * 0.38},
               {x0 + s * 0.14, cy + s * 0.14}});
    c.Fill(ink);
    if (!waves)
        return;
    for (int i = 0; i < 2; ++i)
    {
        // The arcs have radii of 0.2s and 0.37s and open about 53 degrees to either side of the
        // horizontal.
        const double r = s * (0.2 + 0.17 * i);
        cairo_new_path(cr);
        cairo_arc(cr, x0 + s * 0.44, cy, r, -PI / 3.4, PI / 3.4);
        c.Stroke(ink, s * 0.075);
    }
}

void IconCross(Canvas& c, double cx, double cy, double s, const Color& ink, const Color& edge)
{
    cairo_t* cr = c.Cr();
    const double d = s * 0.4;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    c.Stroke(edge, s * 0.2);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - d, cy - d);
    cairo_line_to(cr, cx + d, cy + d);
    c.Stroke(ink, s * 0.11);
}

// Takes a radius, not a full size as its neighbours do. Ten points, 36 degrees apart, alternate
// between r and 0.45r; the first lies straight above the centre, so the star stands on two points.
void IconStar(Canvas& c, double cx, double cy, double r, const Color& ink)
{
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < 10; ++i)
    {
        const double a = -PI / 2 + PI * i / 5;
        const double rr = (i % 2 == 0) ? r : r * 0.45;
        pts.emplace_back(cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    c.Polygon(pts);
    c.Fill(ink);
}

void IconClock(Canvas& c, double cx, double cy, double s, const Color& face, const Color& ink)
{
    cairo_t* cr = c.Cr();
    const double r = s * 0.42;
    // Stopwatch crown and button.
    c.RoundRect(cx - s * 0.08, cy - r - s * 0.14, s * 0.16, s * 0.12, s * 0.03);
    c.Fill(ink);
    c.Circle(cx, cy, r);
    c.Fill(ink);
    c.Circle(cx, cy, r * 0.8);
    c.Fill(face);
    for (int i = 0; i < 12; ++i)
    {
        // Using sine for x and minus cosine for y puts angle zero at twelve o'clock and turns
        // clockwise, so tick 3 lies to the right. Every third tick starts nearer the centre and is
        // thicker.
        const double a = 2 * PI * i / 12;
        const double r0 = r * (i % 3 == 0 ? 0.56 : 0.64), r1 = r * 0.72;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + r0 * std::sin(a), cy - r0 * std::cos(a));
        cairo_line_to(cr, cx + r1 * std::sin(a), cy - r1 * std::cos(a));
        c.Stroke(ink, s * (i % 3 == 0 ? 0.05 : 0.03));
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.55);
    c.Stroke(ink, s * 0.06);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.4, cy + r * 0.12);
    c.Stroke(pal::Red, s * 0.05);
    c.Circle(cx, cy, s * 0.05);
    c.Fill(ink);
}

void IconPause(Canvas& c, double cx, double cy, double s, const Color& ink)
{
    const double bw = s * 0.24, bh = s * 0.8;
    c.RoundRect(cx - s * 0.32, cy - bh / 2, bw, bh, bw * 0.3);
    c.Fill(ink);
    c.RoundRect(cx + s * 0.08, cy - bh / 2, bw, bh, bw * 0.3);
    c.Fill(ink);
}

void IconPlay(Canvas& c, double cx, double cy, double s, const Color& ink)
{
    c.Polygon({{cx - s * 0.3, cy - s * 0.4}, {cx + s * 0.42, cy}, {cx - s * 0.3, cy + s * 0.4}});
    cairo_set_line_width(c.Cr(), s * 0.12);
    // The stroke grows the triangle by 0.06s all round. It has to keep the path, because the fill
    // below uses the same one.
    c.StrokePreserve(ink, s * 0.12);
    c.Fill(ink);
}

void IconPeople(Canvas& c, double cx, double cy, double s, const Color& ink)
{
    cairo_t* cr = c.Cr();
    auto person = [&](double px, double py, double k)
    {
        c.Circle(px, py - s * 0.2 * k, s * 0.15 * k);
        c.Fill(ink);
        cairo_new_path(cr);
        // From 180 to 360 degrees is the upper half of the circle on screen; closing the path adds
        // the flat base of the shoulders.
        cairo_arc(cr, px, py + s * 0.3 * k, s * 0.28 * k, PI, 2 * PI);
        cairo_close_path(cr);
        c.Fill(ink);
    };
    person(cx - s * 0.2, cy + s * 0.02, 0.85);
    person(cx + s * 0.2, cy + s * 0.02, 0.85);
    person(cx, cy + s * 0.06, 1.0);
}

void IconReplay(Canvas& c, double cx, double cy, double s, const Color& ink)
{
    cairo_t* cr = c.Cr();
    const double r = s * 0.32;
    cairo_new_path(cr);
    // The arc covers 306 degrees, from -45 clockwise to 261, and leaves its gap at the top right.
    // The arrowhead is placed at the arc's start.
    cairo_arc(cr, cx, cy, r, -PI * 0.25, PI * 1.45);
    c.Stroke(ink, s * 0.13);
    const double a = -PI * 0.25;
    const double tx = cx + r * std::cos(a), ty = cy + r * std::sin(a);
    c.Polygon({{tx - s * 0.2, ty - s * 0.08}, {tx + s * 0.16, ty - s * 0.2}, {tx + s * 0.08, ty + s * 0.18}});
    c.Fill(ink);
}

void IconBolt(Canvas& c, double cx, double cy, double s, const Color& ink)
{
    c.Polygon({{cx + s * 0.1, cy - s * 0.48},
               {cx - s * 0.28, cy + s * 0.06},
               {cx - s * 0.02, cy + s * 0.06},
               {cx - s * 0.12, cy + s * 0.48},
               {cx + s * 0.28, cy - s * 0.08},
               {cx + s * 0.02, cy - s * 0.08}});
    c.Fill(ink);
}

// The shape is built with the fingertip at the origin and turned about it by some 26 degrees, so
// the tip stays at (x, y) whatever the size. Before the turn the hand reaches about 1.2s down, so
// the drawing is larger than s.
void IconHand(Canvas& c, double x, double y, double s)
{
    // A pointing hand whose fingertip is at (x, y), pointing up-left.
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, -0.45);
    const Color skin = Color::Hex(0xffd9b8), line = Color::Hex(0x5a3b2a);
    auto shape = [&](Canvas& k)
    {
        cairo_t* kc = k.Cr();
        cairo_new_path(kc);
        const double f = s * 0.2;
        // Index finger, then the fist below it.
        cairo_move_to(kc, -f / 2, f * 0.4);
        // Cairo joins the current point to an arc's start with a straight line. The outline relies
        // on this to connect its parts, so the calls have to stay in this order.
        cairo_arc(kc, 0, f * 0.4, f / 2, PI, 2 * PI);
        cairo_line_to(kc, f / 2, s * 0.5);
        cairo_line_to(kc, s * 0.42, s * 0.5);
        cairo_arc(kc, s * 0.42, s * 0.62, s * 0.12, -PI / 2, PI / 2);
        cairo_line_to(kc, s * 0.42, s * 1.0);
        cairo_arc(kc, s * 0.22, s * 1.0, s * 0.2, 0, PI * 0.9);
        cairo_line_to(kc, -f * 0.8, s * 0.98);
        cairo_arc(kc, -f * 0.5, s * 0.72, f * 0.6, PI * 0.8, PI * 1.35);
        cairo_line_to(kc, -f / 2, f * 0.4);
        cairo_close_path(kc);
    };
    shape(c);
    c.FillPreserve(skin);
    c.Stroke(line, s * 0.045);
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.1, s * 0.58);
    cairo_line_to(cr, s * 0.1, s * 0.74);
    cairo_move_to(cr, s * 0.26, s * 0.6);
    cairo_line_to(cr, s * 0.26, s * 0.76);
    c.Stroke(line.WithAlpha(0.6), s * 0.035);
    cairo_restore(cr);
}

void FacePlayer(Canvas& c, double cx, double cy, double s, const Color& ink)
{
    cairo_t* cr = c.Cr();
    const double eyeDx = s * 0.19, eyeY = cy - s * 0.1;
    for (double ex : {cx - eyeDx, cx + eyeDx})
    {
        cairo_save(cr);
        cairo_translate(cr, ex, eyeY);
        cairo_scale(cr, 0.8, 1.15);
        c.Circle(0, 0, s * 0.08);
        cairo_restore(cr);
        c.Fill(ink);
    }
    cairo_new_path(cr);
    // The smile runs from 36 to 144 degrees, which is the lower part of the circle as y points
    // down.
    cairo_arc(cr, cx, cy + s * 0.02, s * 0.26, PI * 0.2, PI * 0.8);
    c.Stroke(ink, s * 0.085);
    // Cheeks.
    for (double ex : {cx - s * 0.33, cx + s * 0.33})
    {
        c.Circle(ex, cy + s * 0.12, s * 0.07);
        // Scaling the ink's own alpha keeps the cheeks fainter than the other features even when
        // the ink is already translucent.
        c.Fill(ink.WithAlpha(ink.a * 0.3));
    }
}

void FaceComputer(Canvas& c, double cx, double cy, double s, const Color& ink)
{
    cairo_t* cr = c.Cr();
    // Antenna.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - s * 0.3);
    cairo_line_to(cr, cx, cy - s * 0.42);
    c.Stroke(ink, s * 0.06);
    c.Circle(cx, cy - s * 0.45, s * 0.07);
    c.Fill(ink);
    // Head outline.
    c.RoundRect(cx - s * 0.38, cy - s * 0.3, s * 0.76, s * 0.62, s * 0.14);
    c.Stroke(ink, s * 0.08);
    // Square eyes and a grille mouth.
    for (double ex : {cx - s * 0.16, cx + s * 0.16})
    {
        c.RoundRect(ex - s * 0.08, cy - s * 0.14, s * 0.16, s * 0.14, s * 0.03);
        c.Fill(ink);
    }
    c.RoundRect(cx - s * 0.2, cy + s * 0.09, s * 0.4, s * 0.1, s * 0.03);
    c.Fill(ink);
    // Ears.
    for (double ex : {cx - s * 0.46, cx + s * 0.46})
    {
        c.RoundRect(ex - s * 0.05, cy - s * 0.08, s * 0.1, s * 0.2, s * 0.03);
        c.Fill(ink);
    }
}

void DeepBackground(Canvas& c, const Color& top, const Color& bottom, bool dotGrid)
{
    const double w = c.W(), h = c.H();
    cairo_rectangle(c.Cr(), 0, 0, w, h);
    c.FillVertical(0, h, top, bottom);
    // A soft light from the top centre.
    cairo_rectangle(c.Cr(), 0, 0, w, h);
    c.FillRadial(w / 2, h * 0.18, 0, w * 0.9, top.Lighter(0.18).WithAlpha(0.55), top.WithAlpha(0));
    if (dotGrid)
    {
        // The game's own motif, a faint grid of dots, fading towards the bottom.
        const double step = w / 10;
        // A tenth of the width as step gives ten columns at any size, with half a step free at the
        // sides; the number of rows follows from the height.
        for (double y = step * 0.5; y < h; y += step)
            for (double x = step * 0.5; x < w; x += step)
            {
                // The dots' opacity falls from about 0.09 at the top to about 0.036 at the bottom.
                const double fade = 0.09 * (1.0 - 0.6 * y / h);
                c.Circle(x, y, step * 0.06);
                c.Fill(Color::Hex(0xffffff, fade));
            }
    }
    // Vignette towards the corners.
    cairo_rectangle(c.Cr(), 0, 0, w, h);
    // The outer radius is 0.55 of the diagonal while the corners lie at 0.5, so even they stay a
    // little short of the full darkness.
    c.FillRadial(w / 2, h / 2, std::min(w, h) * 0.45, std::hypot(w, h) * 0.55, Color::Hex(0x000000, 0),
                 Color::Hex(0x000000, 0.35));
}

// Builds the window from outside in: shadow, rim, panel, pattern, inner shadow and panel edge.
// Sizes are fixed in canvas units, so a larger window gets a larger panel but the same rim.
void PopupWindow(Canvas& c, const Color& panel, const Color& panelDark)
{
    const double w = c.W(), h = c.H();
    const double m = 10, r = 44;
    c.Shadow([&](Canvas& k) { k.RoundRect(m, m + 2, w - 2 * m, h - 2 * m - 2, r); }, 10, 0, 4,
             Color::Hex(0x000000, 0.45));
    // Cream rim with a wooden edge.
    c.RoundRect(m, m, w - 2 * m, h - 2 * m, r);
    c.FillVertical(m, h - m, pal::Cream, pal::CreamDark, true);
    c.Stroke(pal::WoodDark, 3);
    const double rim = 16;
    // The panel starts 26 in from each side, so both w and h must exceed 52 for it to have any
    // area.
    const double px = m + rim, py = m + rim, pw = w - 2 * px, ph = h - 2 * py;
    c.RoundRect(px, py, pw, ph, r - rim * 0.6);
    c.FillVertical(py, py + ph, panel, panelDark);
    // Soft rays behind the heading area and a faint dot pattern, both clipped to the panel.
    cairo_t* cr = c.Cr();
    // The rays and the dots at the border run past the rounded panel, and the clip trims them.
    // Only the restore lifts it again, so the pair must stay balanced.
    cairo_save(cr);
    c.RoundRect(px, py, pw, ph, r - rim * 0.6);
    cairo_clip(cr);
    const double rcx = w / 2, rcy = py + ph * 0.22;
    for (int i = 0; i < 16; ++i)
    {
        // Each ray is 11.25 degrees wide and followed by an equal gap. Its length is the panel's
        // diagonal, enough to pass any corner from a point inside the panel.
        const double a0 = 2 * PI * i / 16, a1 = a0 + PI / 16;
        const double R = std::hypot(pw, ph);
        c.Polygon({{rcx, rcy},
                   {rcx + R * std::cos(a0), rcy + R * std::sin(a0)},
                   {rcx + R * std::cos(a1), rcy + R * std::sin(a1)}});
        c.Fill(Color::Hex(0xffffff, 0.045));
    }
    cairo_rectangle(cr, px, py, pw, ph);
    c.FillRadial(rcx, rcy, 0, pw * 0.7, Color::Hex(0xffffff, 0.16), Color::Hex(0xffffff, 0));
    const double step = 34;
    for (double y = py + step / 2; y < py + ph; y += step)
        for (double x = px + step / 2; x < px + pw; x += step)
        {
            c.Circle(x, y, 2.2);
            c.Fill(Color::Hex(0x000000, 0.06));
        }
    cairo_restore(cr);
    // Inner shadow along the panel's top edge, so it reads as set into the rim.
    cairo_save(cr);
    c.RoundRect(px, py, pw, ph, r - rim * 0.6);
    cairo_clip(cr);
    cairo_rectangle(cr, px, py, pw, 18);
    c.FillVertical(py, py + 18, Color::Hex(0x000000, 0.25), Color::Hex(0x000000, 0));
    cairo_restore(cr);
    // The edge is stroked after the clip is lifted; under it the outer half of the line would be
    // cut away.
    c.RoundRect(px, py, pw, ph, r - rim * 0.6);
    c.Stroke(panelDark.Darker(0.3), 2.5);
}

void HeadingText(Canvas& c, const std::vector<std::string>& lines, double cx, double cy, double maxW,
                 double maxH, double maxSize, const Color& fill, const Color& outline)
{
    const double gap = 1.15;
    const double size = c.FitSize(lines, maxW * 0.94, maxH * 0.8, maxSize, gap);
    const double outlineW = size * 0.09;
    const double step = size * gap;
    // Centres the block of lines on cy: two lines at size 40 are 46 apart and lie at cy - 23 and
    // cy + 23. The count becomes a double before 1 is taken off, so an empty list does not wrap
    // round.
    const double first = cy - step * (static_cast<double>(lines.size()) - 1) / 2;
    cairo_t* cr = c.Cr();
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const double ly = first + step * static_cast<double>(i);
        const auto shape = [&](Canvas& k) { k.TextShape(lines[i], cx, ly, size); };
        c.Shadow(shape, size * 0.12, 0, size * 0.08, Color::Hex(0x000000, 0.45), outlineW);
        shape(c);
        // The stroke is centred on the letters' edge and the fill then covers its inner half, so
        // doubling the width leaves outlineW visible outside. Filling first would let the outline
        // eat into the letters.
        c.StrokePreserve(outline, outlineW * 2);
        const double cap = c.CapHeight(size);
        c.FillVertical(ly - cap / 2, ly + cap / 2, fill.Lighter(0.35), fill.Darker(0.08));
        // A thin highlight inside the top of the letters.
        cairo_save(cr);
        // The fill above used up the path, so the letters are built again as a clip, and the plain
        // rectangle colours only the top 35% of their height. Without the restore the next line
        // would be clipped to this one's letters.
        shape(c);
        cairo_clip(cr);
        cairo_rectangle(cr, cx - maxW, ly - cap / 2, maxW * 2, cap * 0.35);
        c.Fill(Color::Hex(0xffffff, 0.22));
        cairo_restore(cr);
    }
}
} // namespace assetgen
