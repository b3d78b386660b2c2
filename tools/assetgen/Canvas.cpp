/*
 * Wraps a cairo context so that shapes, gradients, soft shadows and text are drawn in content
 * units and scaled to pixels by the context's matrix. The path methods leave a current path, which
 * a fill or stroke then consumes, or keeps in the Preserve variants, so path first and paint
 * second is the order callers must follow. Shadow runs a path function on a temporary mask, blurs
 * it and paints it, and Text builds on that with an outline and a fill. Text also reports where
 * its ink lies to a per-thread sink while a TextLog is open.
 */
#include "Canvas.h"

#include "Font.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen
{
Color Color::Hex(uint32_t rgb, double alpha)
{
    // Each byte is divided by 255, so 0xff8000 gives r = 1, g = 128 / 255 = 0.502 and b = 0.
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Color Color::Mix(const Color& other, double t) const
{
    // t is not clamped, and alpha is blended too. Lighter and Darker pass this colour's own alpha
    // as the target's, which is why they leave it unchanged.
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

namespace
{
void SetSource(cairo_t* cr, const Color& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void AddStop(cairo_pattern_t* p, double offset, const Color& c)
{
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

// One horizontal or vertical box pass of width 2 * radius + 1 over 8-bit samples spaced `step`
// bytes apart; a running sum keeps it linear in the line length.
void BoxLine(uint8_t* data, int count, int step, int radius, std::vector<int>& scratch)
{
    // The line is copied first because results overwrite it in place while the running sum still
    // needs the original samples.
    scratch.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        scratch[static_cast<size_t>(i)] = data[i * step];
    const int window = 2 * radius + 1;
    int sum = 0;
    // Starts with the window centred on index -1, so the loop below can treat sample 0 like the
    // others. Samples outside the line count as 0, so shapes fade out at the surface's edge.
    for (int i = -radius - 1; i < radius; ++i)
        sum += (i >= 0 && i < count) ? scratch[static_cast<size_t>(i)] : 0;
    for (int i = 0; i < count; ++i)
    {
        const int in = i + radius;
        const int out = i - radius - 1;
        sum += (in < count) ? scratch[static_cast<size_t>(in)] : 0;
        sum -= (out >= 0) ? scratch[static_cast<size_t>(out)] : 0;
        // Adding half the window rounds to nearest. With radius 1, the samples 0, 255, 0 each
        // become (255 + 1) / 3 = 85. The result cannot exceed 255, so the cast loses nothing.
        data[i * step] = static_cast<uint8_t>((sum + window / 2) / window);
    }
}
} // namespace

void BlurSurface(cairo_surface_t* surface, double sigma)
{
    // The radius below is at least 1, so without this exit a tiny sigma would still be blurred
    // visibly.
    if (sigma < 0.3)
        return;
    // Cairo requires a flush before its pixels are touched directly, and the mark_dirty at the end
    // before it draws with them again.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int bpp = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
    uint8_t* data = cairo_image_surface_get_data(surface);
    // Three box passes of this radius have about the variance of the requested Gaussian.
    const int radius =
        std::max(1, static_cast<int>(std::lround(std::sqrt(4.0 * sigma * sigma + 1.0) / 2.0 - 0.5)));
    // A box of width w has variance (w * w - 1) / 12, so three of them give sigma squared when w =
    // sqrt(4 * sigma * sigma + 1), and the radius is (w - 1) / 2. Sigma 2 gives 1.56, rounded to
    // 2.
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass)
    {
        // Each byte channel is blurred on its own. That works for ARGB32 because its colours are
        // premultiplied by alpha, so transparent pixels add no colour of their own.
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < bpp; ++c)
                BoxLine(data + y * stride + c, w, bpp, radius, scratch);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < bpp; ++c)
                BoxLine(data + x * bpp + c, h, stride, radius, scratch);
    }
    cairo_surface_mark_dirty(surface);
}

Canvas::Canvas(cairo_surface_t* target, double scale, double x, double y, double w, double h)
    : mTarget(target), mCr(cairo_create(target)), mScale(scale), mX(x), mY(y), mW(w), mH(h)
{
    // Scaling comes before translating so that x and y are content units: at scale 2, x = 10
    // starts at device pixel 20.
    cairo_scale(mCr, scale, scale);
    cairo_translate(mCr, x, y);
    cairo_rectangle(mCr, 0, 0, w, h);
    cairo_clip(mCr);
    cairo_set_line_join(mCr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(mCr, CAIRO_LINE_CAP_ROUND);
    cairo_set_font_face(mCr, GameFontFace());
    // No hinting: the "-HD" files must be the same drawing at twice the pixels, and hinting
    // would snap glyph outlines differently at each size.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(mCr, options);
    cairo_font_options_destroy(options);
}

Canvas::~Canvas()
{
    // Releases only the context and its reference; the target surface stays the caller's to
    // destroy.
    cairo_destroy(mCr);
}

std::unique_ptr<Canvas> Canvas::Sub(double x, double y, double w, double h) const
{
    // The offset builds on this canvas's original rectangle, not its current matrix, so a
    // Translate made here does not carry over. The new canvas has its own context and clips only
    // to its own rectangle.
    return std::make_unique<Canvas>(mTarget, mScale, mX + x, mY + y, w, h);
}

void Canvas::RoundRect(double x, double y, double w, double h, double r)
{
    // Limits the radius to half the shorter side, so that opposite arcs cannot overlap. A bar
    // 10.36 wide asked for radius 5.78 gets 5.18 and fully round ends.
    r = std::max(0.0, std::min({r, w / 2, h / 2}));
    const double pi = std::numbers::pi;
    cairo_new_path(mCr);
    // Y points down, so the arcs run clockwise from the top right corner, and cairo joins each to
    // the next with a straight edge.
    cairo_arc(mCr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(mCr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(mCr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(mCr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(mCr);
}

void Canvas::Circle(double cx, double cy, double r)
{
    cairo_new_path(mCr);
    cairo_arc(mCr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_close_path(mCr);
}

void Canvas::Polygon(const std::vector<std::pair<double, double>>& points)
{
    cairo_new_path(mCr);
    for (const auto& [px, py] : points)
        cairo_line_to(mCr, px, py);
    cairo_close_path(mCr);
}

void Canvas::Capsule(double x0, double y0, double x1, double y1, double thickness)
{
    // Each end gets the half circle facing away from the other end, and the joins between them
    // form the long sides. If both points coincide the angle is 0 and the result is a circle.
    const double angle = std::atan2(y1 - y0, x1 - x0);
    const double r = thickness / 2, pi = std::numbers::pi;
    cairo_new_path(mCr);
    cairo_arc(mCr, x1, y1, r, angle - pi / 2, angle + pi / 2);
    cairo_arc(mCr, x0, y0, r, angle + pi / 2, angle + 3 * pi / 2);
    cairo_close_path(mCr);
}

void Canvas::Fill(const Color& c)
{
    SetSource(mCr, c);
    cairo_fill(mCr);
}

void Canvas::FillPreserve(const Color& c)
{
    SetSource(mCr, c);
    cairo_fill_preserve(mCr);
}

void Canvas::Stroke(const Color& c, double width)
{
    SetSource(mCr, c);
    cairo_set_line_width(mCr, width);
    cairo_stroke(mCr);
}

void Canvas::StrokePreserve(const Color& c, double width)
{
    SetSource(mCr, c);
    cairo_set_line_width(mCr, width);
    cairo_stroke_preserve(mCr);
}

void Canvas::FillVertical(double y0, double y1, const Color& top, const Color& bottom, bool preserve)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    AddStop(p, 0, top);
    AddStop(p, 1, bottom);
    // The context takes its own reference to the pattern, so it can be destroyed right after the
    // fill. Beyond y0 and y1 the end colours continue.
    cairo_set_source(mCr, p);
    preserve ? cairo_fill_preserve(mCr) : cairo_fill(mCr);
    cairo_pattern_destroy(p);
}

void Canvas::FillHorizontal(double x0, double x1, const Color& left, const Color& right, bool preserve)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    AddStop(p, 0, left);
    AddStop(p, 1, right);
    cairo_set_source(mCr, p);
    preserve ? cairo_fill_preserve(mCr) : cairo_fill(mCr);
    cairo_pattern_destroy(p);
}

void Canvas::FillRadial(double cx, double cy, double r0, double r1, const Color& inner, const Color& outer,
                        bool preserve)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    AddStop(p, 0, inner);
    AddStop(p, 1, outer);
    cairo_set_source(mCr, p);
    preserve ? cairo_fill_preserve(mCr) : cairo_fill(mCr);
    cairo_pattern_destroy(p);
}

// Calls `path` twice, first to measure it and then to draw it into the mask, so it must only build
// a path and give the same one each time. The caller's current path is lost, because cairo_save
// does not cover it; build the shape again before filling it.
void Canvas::Shadow(const PathFn& path, double blur, double dx, double dy, const Color& c, double grow)
{
    cairo_save(mCr);
    cairo_new_path(mCr);
    path(*this);
    double x1, y1, x2, y2;
    cairo_path_extents(mCr, &x1, &y1, &x2, &y2);
    x1 -= grow;
    y1 -= grow;
    x2 += grow;
    y2 += grow;
    cairo_user_to_device(mCr, &x1, &y1);
    cairo_user_to_device(mCr, &x2, &y2);
    cairo_new_path(mCr);
    // Works in device pixels from here on, so blur 2 means sigma 1 at scale 1 and sigma 2 at scale
    // 2. The margin leaves room for the three box passes to spread without being cut off at the
    // mask's edge.
    const double sigma = blur * mScale / 2.0;
    const int margin = static_cast<int>(std::ceil(sigma * 3)) + 2;
    const int ox = static_cast<int>(std::floor(std::min(x1, x2))) - margin;
    const int oy = static_cast<int>(std::floor(std::min(y1, y2))) - margin;
    const int w = static_cast<int>(std::ceil(std::max(x1, x2))) + margin - ox;
    const int h = static_cast<int>(std::ceil(std::max(y1, y2))) + margin - oy;
    if (w <= 0 || h <= 0)
    {
        cairo_restore(mCr);
        return;
    }
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    {
        cairo_t* mcr = cairo_create(mask);
        cairo_matrix_t m;
        cairo_get_matrix(mCr, &m);
        // Shifts the matrix so that device pixel (ox, oy) lands on the mask's pixel (0, 0).
        m.x0 -= ox;
        m.y0 -= oy;
        cairo_set_matrix(mcr, &m);
        // A new context starts with default font settings; copying these keeps the glyph outlines
        // of a text shadow the same as those of the text.
        cairo_set_font_face(mcr, cairo_get_font_face(mCr));
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_get_font_options(mCr, options);
        cairo_set_font_options(mcr, options);
        cairo_font_options_destroy(options);
        // Points this canvas at the mask while `path` runs, since path functions draw through the
        // Canvas. The second swap must follow before mCr is used for the real target again.
        std::swap(mcr, mCr);
        path(*this);
        std::swap(mcr, mCr);
        cairo_set_source_rgba(mcr, 0, 0, 0, 1);
        if (grow > 0)
        {
            // Half of a stroke lies outside the path, so a width of twice `grow` widens the shape
            // by `grow`.
            cairo_set_line_width(mcr, grow * 2);
            cairo_stroke_preserve(mcr);
        }
        cairo_fill(mcr);
        cairo_destroy(mcr);
    }
    BlurSurface(mask, sigma);
    // The mask is already in device pixels, so it is painted without the matrix, and the offsets
    // are scaled by hand. The canvas's clip still applies.
    cairo_identity_matrix(mCr);
    SetSource(mCr, c);
    cairo_mask_surface(mCr, mask, ox + dx * mScale, oy + dy * mScale);
    cairo_surface_destroy(mask);
    cairo_restore(mCr);
}

void Canvas::TextPath(const std::string& text, double x, double baseline, double size, double tracking)
{
    // The size is set here because the measuring methods change it on the shared context;
    // CapHeight, for one, leaves it at 100.
    cairo_set_font_size(mCr, size);
    cairo_scaled_font_t* font = cairo_get_scaled_font(mCr);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_scaled_font_text_to_glyphs(font, x, baseline, text.c_str(), static_cast<int>(text.size()), &glyphs,
                                     &count, nullptr, nullptr, nullptr);
    for (int i = 0; i < count; ++i)
        glyphs[i].x += tracking * i;
    cairo_glyph_path(mCr, glyphs, count);
    cairo_glyph_free(glyphs);
}

double Canvas::TextWidth(const std::string& text, double size, double tracking)
{
    cairo_set_font_size(mCr, size);
    cairo_text_extents_t e;
    cairo_text_extents(mCr, text.c_str(), &e);
    // The max keeps an empty string from wrapping the unsigned size below zero.
    const double glyphs = static_cast<double>(std::max<size_t>(1, text.size()) - 1);
    return e.width + tracking * glyphs;
}

double Canvas::CapHeight(double size)
{
    cairo_set_font_size(mCr, 100);
    cairo_text_extents_t e;
    cairo_text_extents(mCr, "H", &e);
    // Y bearing is negative above the baseline. If H rises 70 at size 100, size 32 gives 22.4.
    return -e.y_bearing / 100.0 * size;
}

void Canvas::TextShape(const std::string& text, double x, double cy, double size, HAlign align,
                       double tracking)
{
    cairo_set_font_size(mCr, size);
    cairo_text_extents_t e;
    cairo_text_extents(mCr, text.c_str(), &e);
    const double width = TextWidth(text, size, tracking);
    // Subtracting the bearing places the ink itself, not the glyph origin, at the wanted edge.
    // Centring a width of 100 on x = 200 with bearing 3 puts the origin at 147 and the ink's start
    // at 150.
    double left = x - e.x_bearing;
    if (align == HAlign::Centre)
        left = x - width / 2 - e.x_bearing;
    else if (align == HAlign::Right)
        left = x - width - e.x_bearing;
    cairo_new_path(mCr);
    TextPath(text, left, cy + CapHeight(size) / 2, size, tracking);
}

namespace
{
thread_local std::vector<TextMark>* tTextSink = nullptr;
} // namespace

TextLog::TextLog(std::vector<TextMark>& sink)
{
    // Keeps only the address, so the vector must outlive the log. Use one log at a time per
    // thread: closing it leaves no sink, even if another was open before it.
    tTextSink = &sink;
}

TextLog::~TextLog()
{
    tTextSink = nullptr;
}

std::vector<TextMark>* TextLog::Sink()
{
    return tTextSink;
}

Box Canvas::ToTarget(const Box& box) const
{
    // The matrix includes this canvas's position and any Translate, and dividing by the scale
    // returns to content units. For a canvas at x = 40 and scale 2, a box at x = 5 maps to 90 and
    // then to 45.
    double x0 = box.x, y0 = box.y, x1 = box.x + box.w, y1 = box.y + box.h;
    cairo_user_to_device(mCr, &x0, &y0);
    cairo_user_to_device(mCr, &x1, &y1);
    const double l = std::min(x0, x1), t = std::min(y0, y1);
    return Box{l / mScale, t / mScale, std::abs(x1 - x0) / mScale, std::abs(y1 - y0) / mScale};
}

void Canvas::Text(const std::string& text, double x, double cy, const TextStyle& style)
{
    const auto path = [&](Canvas& c) { c.TextShape(text, x, cy, style.size, style.align, style.tracking); };
    if (style.shadowBlur > 0)
        Shadow(path, style.shadowBlur, 0, style.shadowDy, style.shadowColor, style.outline);
    // Shadow has emptied the current path, so the text is shaped again for the outline and fill.
    cairo_new_path(mCr);
    path(*this);
    // Recording only at scale 1 keeps the same text from being logged again when the drawing is
    // repeated at scale 2.
    if (std::vector<TextMark>* sink = TextLog::Sink(); sink && mScale == 1.0 && !style.ornament)
    {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        cairo_fill_extents(mCr, &x0, &y0, &x1, &y1);
        const double grow = style.outline;
        TextMark mark;
        mark.text = text;
        mark.size = style.size;
        mark.ink = ToTarget(Box{x0 - grow, y0 - grow, x1 - x0 + 2 * grow, y1 - y0 + 2 * grow});
        if (style.within)
            mark.within = ToTarget(*style.within);
        sink->push_back(std::move(mark));
    }
    // The stroke is twice the outline's width, and the fill then covers its inner half, leaving
    // the outline outside the letters.
    if (style.outline > 0)
        StrokePreserve(style.outlineColor, style.outline * 2);
    Fill(style.fill);
}

double Canvas::FitSize(const std::vector<std::string>& lines, double maxWidth, double maxHeight,
                       double maxSize, double lineGap, double tracking)
{
    double size = maxSize;
    for (const auto& line : lines)
    {
        // Tracking is taken as the value at maxSize and shrinks with the size, so a caller drawing
        // at a smaller result must scale it too: tracking 4 at maxSize 40 becomes 2 at size 20.
        const double w = TextWidth(line, 100, tracking * 100 / maxSize);
        if (w > 0)
            size = std::min(size, maxWidth / w * 100);
    }
    const double n = static_cast<double>(lines.size());
    // Block height: cap height of one line plus the gaps between baselines.
    const double perSize = CapHeight(1) + (n - 1) * lineGap;
    // With three lines, a gap of 1.2 and a cap ratio of 0.7, perSize is 3.1, so a height of 155
    // allows size 50. The check also skips the negative value that an empty list gives at the
    // default gap.
    if (perSize > 0)
        size = std::min(size, maxHeight / perSize);
    return size;
}

void Canvas::TextBlock(const std::vector<std::string>& lines, double cx, double cy, double lineGap,
                       const TextStyle& style)
{
    const double step = style.size * lineGap;
    // Three lines of size 20 with gap 1.2 are 24 apart, so around cy = 100 they sit at 76, 100 and
    // 124.
    const double first = cy - step * (static_cast<double>(lines.size()) - 1) / 2;
    for (size_t i = 0; i < lines.size(); ++i)
        Text(lines[i], cx, first + step * static_cast<double>(i), style);
}
} // namespace assetgen
