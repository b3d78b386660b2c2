#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace assetgen
{
struct Color
{
    double r = 0, g = 0, b = 0, a = 1;

    static Color Hex(uint32_t rgb, double alpha = 1.0);
    Color WithAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Linear blend towards `other`; t = 0 gives this colour, 1 gives `other`.
    Color Mix(const Color& other, double t) const;
    Color Lighter(double t) const { return Mix({1, 1, 1, a}, t); }
    Color Darker(double t) const { return Mix({0, 0, 0, a}, t); }
};

enum class HAlign
{
    Left,
    Centre,
    Right
};

// A rectangle in content units.
struct Box
{
    double x = 0, y = 0, w = 0, h = 0;
};

// How a text is drawn: fill, optional outline (drawn under the fill) and optional soft shadow.
struct TextStyle
{
    // Where the text must keep inside (a label's room on its plate, clear of the plate's
    // rounded ends), in the canvas's units; recorded with the text for the layout checks.
    std::optional<Box> within;
    // Part of a pictogram (the podium's place numbers), not text to be read: left out of the
    // record of baked-in text.
    bool ornament = false;
    double size = 32;
    Color fill = Color::Hex(0xffffff);
    double outline = 0; // outline width in content units, 0 for none
    Color outlineColor = Color::Hex(0x000000);
    double shadowBlur = 0; // 0 for no shadow
    double shadowDy = 0;
    Color shadowColor = Color::Hex(0x000000, 0.35);
    HAlign align = HAlign::Centre;
    double tracking = 0; // extra space between letters, content units
};

// One text drawn at scale 1, in the drawn file's units: its font size, the box its ink covers
// (outline included) and the box it must keep inside, if one was given.
struct TextMark
{
    std::string text;
    double size = 0;
    Box ink;
    std::optional<Box> within;
};

// Collects the texts that this thread's canvases draw at scale 1 while a log is open, so that
// the generator can write where every baked-in text lies and how large it is.
class TextLog
{
  public:
    explicit TextLog(std::vector<TextMark>& sink);
    ~TextLog();
    TextLog(const TextLog&) = delete;
    TextLog& operator=(const TextLog&) = delete;
    static std::vector<TextMark>* Sink();
};

// A drawing surface addressed in content units. Everything an asset draws goes through one of
// these, so the same drawing code yields the plain file at scale 1 and the "-HD" file at scale 2,
// with every edge rendered at the higher resolution rather than enlarged.
class Canvas
{
  public:
    using PathFn = std::function<void(Canvas&)>;

    // Draws into the rectangle (x, y, w, h) of `target`, all in content units; `scale` device pixels
    // per unit. The rectangle is clipped, so a drawing never spills into a neighbouring atlas frame.
    Canvas(cairo_surface_t* target, double scale, double x, double y, double w, double h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // A canvas on the same target for the sub-rectangle (x, y, w, h) of this one.
    std::unique_ptr<Canvas> Sub(double x, double y, double w, double h) const;

    cairo_t* Cr() const { return mCr; }
    double W() const { return mW; }
    double H() const { return mH; }
    double Scale() const { return mScale; }

    void Save() { cairo_save(mCr); }
    void Restore() { cairo_restore(mCr); }
    void Translate(double x, double y) { cairo_translate(mCr, x, y); }

    // Paths (they replace the current path).
    void RoundRect(double x, double y, double w, double h, double r);
    void Circle(double cx, double cy, double r);
    void Polygon(const std::vector<std::pair<double, double>>& points);
    // The outline of a thick segment with round ends.
    void Capsule(double x0, double y0, double x1, double y1, double thickness);

    void Fill(const Color& c);
    void FillPreserve(const Color& c);
    void Stroke(const Color& c, double width);
    void StrokePreserve(const Color& c, double width);
    // Fills the current path with a vertical gradient from `top` (at y0) to `bottom` (at y1).
    void FillVertical(double y0, double y1, const Color& top, const Color& bottom, bool preserve = false);
    void FillHorizontal(double x0, double x1, const Color& left, const Color& right, bool preserve = false);
    void FillRadial(double cx, double cy, double r0, double r1, const Color& inner, const Color& outer,
                    bool preserve = false);

    // A soft shadow (or glow) of the shape that `path` makes: the shape is rendered as a mask,
    // blurred with roughly Gaussian falloff of the given radius, offset and painted in `c`.
    // `grow` widens the shape by that many units on every side first (outlined text).
    void Shadow(const PathFn& path, double blur, double dx, double dy, const Color& c, double grow = 0);

    // Text in the game font. `cy` is the visual middle of the capitals, which suits the
    // all-capitals labels this game uses.
    void Text(const std::string& text, double x, double cy, const TextStyle& style);
    double TextWidth(const std::string& text, double size, double tracking = 0);
    // Cap height of the game font at a size (its ratio is a property of the font).
    double CapHeight(double size);
    // The largest size up to `maxSize` at which every line fits `maxWidth` and the block of lines,
    // spaced `lineGap` x size apart, fits `maxHeight`.
    double FitSize(const std::vector<std::string>& lines, double maxWidth, double maxHeight, double maxSize,
                   double lineGap = 1.2, double tracking = 0);
    // Lines centred on (cx, cy) as a block, spaced lineGap x size apart.
    void TextBlock(const std::vector<std::string>& lines, double cx, double cy, double lineGap,
                   const TextStyle& style);

    // Sets the current path to the outline of a text placed as `Text` places it.
    void TextShape(const std::string& text, double x, double cy, double size, HAlign align = HAlign::Centre,
                   double tracking = 0);

  private:
    void TextPath(const std::string& text, double x, double baseline, double size, double tracking);
    // The target's units (content units of the whole file) of a box in this canvas's units.
    Box ToTarget(const Box& box) const;

    cairo_surface_t* mTarget = nullptr;
    cairo_t* mCr = nullptr;
    double mScale = 1, mX = 0, mY = 0, mW = 0, mH = 0;
};

// Blurs an A8 or ARGB32 surface in place with three box passes per axis (close to a Gaussian of
// standard deviation sigma, in device pixels).
void BlurSurface(cairo_surface_t* surface, double sigma);
} // namespace assetgen
