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
    // them is the same along this axis and the middle piece can stretch one of them.
    const int corner = static_cast<int>(std::ceil(std::max(radius, strokeWidth + 1))) + 2;
    const bool sliced = whole >= 2 * corner + 1;
    const int span = sliced ? 2 * corner + 1 : whole;
    ax.origin = static_cast<int>(a0) - PAD;
    ax.texels = span + 2 * PAD + 1;
    ax.edgeA = PAD + double(stepA) / EDGE_STEPS;
    ax.edgeB = PAD + span + double(stepB) / EDGE_STEPS;
    ax.key = span << 7 | int(sliced) << 6 | stepA << 3 | stepB;
    if (sliced)
    {
        ax.cuts = 4;
        const int a1 = static_cast<int>(a0), b1 = static_cast<int>(b0);
        const int d[4] = {ax.origin, a1 + corner, b1 - corner, b1 + PAD + 1};
        const int t[4] = {0, PAD + corner, PAD + corner + 1, ax.texels};
        std::copy(d, d + 4, ax.dst);
        std::copy(t, t + 4, ax.tex);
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
    // Corners are drawn one texel per pixel; only the uniform edges and middle stretch.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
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

    // One grid of (cuts x cuts) vertices; its cells are the pieces.
    SDL_Vertex verts[16];
    int idx[54];
    const SDL_Color c{Channel(modulate.r), Channel(modulate.g), Channel(modulate.b), Channel(modulate.a)};
    const float k = static_cast<float>(1 / std::max(1e-6, unitPixels));
    for (int j = 0; j < y.cuts; ++j)
        for (int i = 0; i < x.cuts; ++i)
            verts[j * x.cuts + i] =
                SDL_Vertex{SDL_FPoint{x.dst[i] * k, y.dst[j] * k}, c,
                           SDL_FPoint{float(x.tex[i]) / x.texels, float(y.tex[j]) / y.texels}};
    int n = 0;
    for (int j = 0; j + 1 < y.cuts; ++j)
        for (int i = 0; i + 1 < x.cuts; ++i)
        {
            const int a = j * x.cuts + i, b = a + 1, d = a + x.cuts, e = d + 1;
            const int tri[6] = {a, b, e, a, e, d};
            std::copy(tri, tri + 6, idx + n);
            n += 6;
        }
    SDL_RenderGeometry(mRenderer, tex, verts, x.cuts * y.cuts, idx, n);
    return true;
}
} // namespace engine
