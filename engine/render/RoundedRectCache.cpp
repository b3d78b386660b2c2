#include "engine/render/RoundedRectCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Transparent texels around the shape: its feather reaches half a pixel beyond the edge.
constexpr int PAD = 1;
// Edges are placed to this fraction of a pixel (a power of two; the key keeps 3 bits).
constexpr int EDGE_STEPS = 8;

uint8_t Channel(int v)
{
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

uint32_t Pack(Color c)
{
    return uint32_t(Channel(c.a)) << 24 | uint32_t(Channel(c.r)) << 16 | uint32_t(Channel(c.g)) << 8 |
           Channel(c.b);
}

Color Unpack(uint32_t v)
{
    return Color{int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255), int(v >> 24)};
}

int32_t Sixteenths(double v)
{
    return static_cast<int32_t>(std::lround(std::max(0.0, v) * 16));
}

double Clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Signed distance from the rounded rectangle's outline, negative inside. Corners are arcs
// of (rx, ry) around their centres; an elliptical corner uses the usual first-order estimate.
double Distance(double px, double py, double cx, double cy, double hx, double hy, double rx, double ry)
{
    const double qx = std::abs(px - cx) - (hx - rx);
    const double qy = std::abs(py - cy) - (hy - ry);
    if (qx > 0 && qy > 0 && rx > 0 && ry > 0)
    {
        if (rx == ry)
            return std::hypot(qx, qy) - rx;
        const double k0 = std::hypot(qx / rx, qy / ry);
        const double k1 = std::hypot(qx / (rx * rx), qy / (ry * ry));
        return k0 * (k0 - 1) / k1;
    }
    return std::max(qx - rx, qy - ry);
}
} // namespace

size_t RoundedRectCache::KeyHash::operator()(const Key& k) const
{
    uint64_t h = 1469598103934665603ull;
    for (uint64_t v :
         {uint64_t(k.fill), uint64_t(k.stroke), uint64_t(uint32_t(k.rx)), uint64_t(uint32_t(k.ry)),
          uint64_t(uint32_t(k.strokeWidth)), uint64_t(uint32_t(k.x)), uint64_t(uint32_t(k.y))})
        h = (h ^ v) * 1099511628211ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

RoundedRectCache::RoundedRectCache(SDL_Renderer* renderer, size_t budgetBytes)
    : mRenderer(renderer), mBudget(budgetBytes)
{
    mIndex.reserve(64);
}

RoundedRectCache::~RoundedRectCache()
{
    Clear();
}

void RoundedRectCache::Clear()
{
    for (Entry& e : mLru)
        SDL_DestroyTexture(e.texture);
    mLru.clear();
    mIndex.clear();
    mBytes = 0;
}

RoundedRectCache::Axis RoundedRectCache::LayOut(double a, double b, double radius, double strokeWidth)
{
    Axis ax;
    // Edges on a grid of eighths of a pixel: the look is painted for where they fall in
    // their pixel, so the texture is drawn one texel per pixel and stays as sharp as a drawn
    // outline.
    const double aq = std::round(a * EDGE_STEPS) / EDGE_STEPS;
    const double bq = std::max(aq, std::round(b * EDGE_STEPS) / EDGE_STEPS);
    const double a0 = std::floor(aq), b0 = std::floor(bq);
    const int stepA = static_cast<int>(std::lround((aq - a0) * EDGE_STEPS));
    const int stepB = static_cast<int>(std::lround((bq - b0) * EDGE_STEPS));
    const int whole = static_cast<int>(b0 - a0);
    // Texels further than `corner` from an edge are past the corner's arc and the border's
    // inner feather (a texel of margin either side for the pieces' meeting), so every one of
    // them is the same along this axis and the middle piece can stretch one of them. Pixels
    // whose centres are further than the border and its inner feather (half a pixel) from an
    // edge, which may lie up to 7/8 into its pixel, are plain fill outside the corners.
    const int border = static_cast<int>(std::ceil(strokeWidth + 0.5 + (EDGE_STEPS - 1.0) / EDGE_STEPS - 0.5));
    const int corner = std::max(border, static_cast<int>(std::ceil(std::max(radius, strokeWidth + 1))) + 2);
    const bool sliced = whole >= 2 * corner + 1;
    const int span = sliced ? 2 * corner + 1 : whole;
    ax.origin = static_cast<int>(a0) - PAD;
    ax.texels = span + 2 * PAD + 1;
    ax.edgeA = PAD + double(stepA) / EDGE_STEPS;
    ax.edgeB = PAD + span + double(stepB) / EDGE_STEPS;
    ax.key = span << 7 | int(sliced) << 6 | stepA << 3 | stepB;
    if (sliced)
    {
        ax.cuts = SLICED_CUTS;
        const int a1 = static_cast<int>(a0), b1 = static_cast<int>(b0);
        const int mid = PAD + corner; // the stretched texel
        const int d[SLICED_CUTS] = {ax.origin,   a1 + border, a1 + corner,
                                    b1 - corner, b1 - border, b1 + PAD + 1};
        const int t[SLICED_CUTS] = {0, PAD + border, mid, mid + 1, mid + 1 + corner - border, ax.texels};
        std::copy(d, d + SLICED_CUTS, ax.dst);
        std::copy(t, t + SLICED_CUTS, ax.tex);
    }
    else
    {
        ax.cuts = 2;
        ax.dst[0] = ax.origin;
        ax.dst[1] = ax.origin + ax.texels;
        ax.tex[0] = 0;
        ax.tex[1] = ax.texels;
    }
    return ax;
}

void RoundedRectCache::Paint(int width, int height, double x0, double y0, double x1, double y1, double rx,
                             double ry, double strokeWidth, Color fill, Color stroke,
                             std::vector<uint32_t>& out)
{
    out.assign(size_t(width) * size_t(height), 0);
    const double hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    const double cx = x0 + hx, cy = y0 + hy;
    rx = std::clamp(rx, 0.0, hx);
    ry = std::clamp(ry, 0.0, hy);
    const double sw = std::clamp(strokeWidth, 0.0, std::min(hx, hy));
    // The border's feathers are a pixel wide, or the border's width where it is thinner.
    const double fw = std::min(1.0, sw) / 2;
    const double fa = fill.a / 255.0, sa = sw > 0 ? stroke.a / 255.0 : 0;
    // Fully transparent texels keep the colour of the edge next to them, so that filtering
    // between them and the edge does not darken it.
    const Color edge = sa > 0 ? stroke : fill;
    const uint32_t clear = Pack(Color{edge.r, edge.g, edge.b, 0});
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
        {
            const double d = Distance(i + 0.5, j + 0.5, cx, cy, hx, hy, rx, ry);
            const double af = Clamp01(0.5 - d) * fa;
            const double as =
                sa > 0 ? std::min(Clamp01((fw - d) / (2 * fw)), Clamp01((d + sw + fw) / (2 * fw))) * sa : 0;
            // The border over the fill.
            const double a = as + af * (1 - as);
            uint32_t& px = out[size_t(j) * width + i];
            if (a <= 0)
            {
                px = clear;
                continue;
            }
            const double kf = af * (1 - as) / a, ks = as / a;
            px = Pack(Color{int(std::lround(stroke.r * ks + fill.r * kf)),
                            int(std::lround(stroke.g * ks + fill.g * kf)),
                            int(std::lround(stroke.b * ks + fill.b * kf)), int(std::lround(a * 255))});
        }
}

void RoundedRectCache::EvictFor(size_t bytes)
{
    // Textures of the frame being drawn stay: dropping them would only paint them again.
    while (!mLru.empty() && mBytes + bytes > mBudget && mLru.back().lastUsed != mFrame)
    {
        Entry& e = mLru.back();
        SDL_DestroyTexture(e.texture);
        mBytes -= size_t(e.width) * size_t(e.height) * 4;
        mIndex.erase(e.key);
        mLru.pop_back();
    }
}

SDL_Texture* RoundedRectCache::Find(const Key& key, const RoundedRectShape& shape, const Axis& x,
                                    const Axis& y)
{
    auto it = mIndex.find(key);
    if (it != mIndex.end())
    {
        mLru.splice(mLru.begin(), mLru, it->second);
        it->second->lastUsed = mFrame;
        return it->second->texture;
    }
    if (x.texels > MAX_TEXTURE_SIDE || y.texels > MAX_TEXTURE_SIDE)
        return nullptr;
    std::vector<uint32_t> pixels;
    Paint(x.texels, y.texels, x.edgeA, y.edgeA, x.edgeB, y.edgeB, key.rx / 16.0, key.ry / 16.0,
          key.strokeWidth / 16.0, shape.fill, shape.stroke, pixels);
    SDL_Texture* tex =
        SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, x.texels, y.texels);
    if (!tex)
        return nullptr;
    if (SDL_UpdateTexture(tex, nullptr, pixels.data(), x.texels * 4) != 0)
    {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Pieces are drawn one texel per pixel, pixel centres on texel centres, or stretch texels
    // that are all alike: the nearest texel is the right one, and is cheaper to find.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    const size_t bytes = size_t(x.texels) * size_t(y.texels) * 4;
    EvictFor(bytes);
    mLru.push_front(Entry{key, tex, x.texels, y.texels, mFrame});
    mIndex.emplace(key, mLru.begin());
    mBytes += bytes;
    ++mMade;
    return tex;
}

bool RoundedRectCache::Draw(const RoundedRectShape& shape, Color modulate, double unitPixels)
{
    if (modulate.a <= 0 || shape.right <= shape.left || shape.bottom <= shape.top)
        return true;
    const bool stroked = shape.strokeWidth > 0 && shape.stroke.a > 0;
    if (shape.fill.a <= 0 && !stroked)
        return true;
    Key key;
    key.fill = shape.fill.a > 0 ? Pack(shape.fill) : 0;
    key.stroke = stroked ? Pack(shape.stroke) : 0;
    key.strokeWidth = stroked ? Sixteenths(shape.strokeWidth) : 0;
    key.rx = Sixteenths(std::min(shape.rx, (shape.right - shape.left) / 2));
    key.ry = Sixteenths(std::min(shape.ry, (shape.bottom - shape.top) / 2));
    const double sw = key.strokeWidth / 16.0;
    const Axis x = LayOut(shape.left, shape.right, key.rx / 16.0, sw);
    const Axis y = LayOut(shape.top, shape.bottom, key.ry / 16.0, sw);
    key.x = x.key;
    key.y = y.key;
    RoundedRectShape painted = shape;
    painted.fill = Unpack(key.fill);
    painted.stroke = Unpack(key.stroke);
    SDL_Texture* tex = Find(key, painted, x, y);
    if (!tex)
        return false;

    // Pieces that map continuously are drawn as one quad: a software rasteriser pays for
    // every triangle in every tile it touches. Where both axes are long, the cross in the
    // middle is plain fill: drawn without the texture, and unblended where it is opaque, it
    // costs far less.
    struct Span
    {
        int d0, d1, t0, t1;
    };
    auto span = [](const Axis& ax, int from, int to) {
        return Span{ax.dst[from], ax.dst[to], ax.tex[from], ax.tex[to]};
    };
    // The corner, middle and far corner of an axis, or its one piece.
    auto thirds = [&](const Axis& ax, Span(&out)[3])
    {
        if (ax.cuts != SLICED_CUTS)
        {
            out[0] = span(ax, 0, 1);
            return 1;
        }
        out[0] = span(ax, 0, 2);
        out[1] = span(ax, 2, 3);
        out[2] = span(ax, 3, 5);
        return 3;
    };
    const float k = static_cast<float>(1 / std::max(1e-6, unitPixels));
    SDL_Vertex verts[4 * 8];
    int idx[6 * 8];
    int quads = 0;
    auto add = [&](SDL_Vertex* v, int* ix, int& count, const Span& sx, const Span& sy, SDL_Color c)
    {
        if (sx.d1 <= sx.d0 || sy.d1 <= sy.d0)
            return;
        const float x0 = sx.d0 * k, x1 = sx.d1 * k, y0 = sy.d0 * k, y1 = sy.d1 * k;
        const float u0 = float(sx.t0) / x.texels, u1 = float(sx.t1) / x.texels;
        const float v0 = float(sy.t0) / y.texels, v1 = float(sy.t1) / y.texels;
        SDL_Vertex* q = v + 4 * count;
        q[0] = SDL_Vertex{SDL_FPoint{x0, y0}, c, SDL_FPoint{u0, v0}};
        q[1] = SDL_Vertex{SDL_FPoint{x1, y0}, c, SDL_FPoint{u1, v0}};
        q[2] = SDL_Vertex{SDL_FPoint{x1, y1}, c, SDL_FPoint{u1, v1}};
        q[3] = SDL_Vertex{SDL_FPoint{x0, y1}, c, SDL_FPoint{u0, v1}};
        const int b = 4 * count;
        const int tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(tri, tri + 6, ix + 6 * count);
        ++count;
    };
    const SDL_Color c{Channel(modulate.r), Channel(modulate.g), Channel(modulate.b), Channel(modulate.a)};
    if (x.cuts == SLICED_CUTS && y.cuts == SLICED_CUTS)
    {
        for (int cx : {0, 3})
            for (int cy : {0, 3})
                add(verts, idx, quads, span(x, cx, cx + 2), span(y, cy, cy + 2), c);
        for (int b : {0, 4})
        {
            add(verts, idx, quads, span(x, 2, 3), span(y, b, b + 1), c);
            add(verts, idx, quads, span(x, b, b + 1), span(y, 2, 3), c);
        }
        if (key.fill != 0)
        {
            // The middle's colour: the fill as the texture holds it, times the modulation.
            const Color f = Unpack(key.fill);
            const SDL_Color fc{Channel(int(std::lround(f.r * modulate.r / 255.0))),
                               Channel(int(std::lround(f.g * modulate.g / 255.0))),
                               Channel(int(std::lround(f.b * modulate.b / 255.0))),
                               Channel(int(std::lround(f.a * modulate.a / 255.0)))};
            SDL_Vertex solid[4 * 3];
            int sidx[6 * 3];
            int plain = 0;
            add(solid, sidx, plain, span(x, 1, 4), span(y, 2, 3), fc);
            add(solid, sidx, plain, span(x, 2, 3), span(y, 1, 2), fc);
            add(solid, sidx, plain, span(x, 2, 3), span(y, 3, 4), fc);
            SDL_SetRenderDrawBlendMode(mRenderer, fc.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(mRenderer, nullptr, solid, 4 * plain, sidx, 6 * plain);
            SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
        }
    }
    else
    {
        Span sx[3], sy[3];
        const int nx = thirds(x, sx), ny = thirds(y, sy);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                add(verts, idx, quads, sx[i], sy[j], c);
    }
    SDL_RenderGeometry(mRenderer, tex, verts, 4 * quads, idx, 6 * quads);
    return true;
}
} // namespace engine
