#pragma once

#include "engine/core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine
{
// A rounded rectangle in device pixels: fill, then a border of `strokeWidth` inside the edge.
struct RoundedRectShape
{
    double left = 0, top = 0, right = 0, bottom = 0;
    double rx = 0, ry = 0; // corner radii per axis (a group may scale x and y differently)
    double strokeWidth = 0;
    Color fill, stroke;
};

// Rounded rectangles drawn from textures instead of triangles. A software rasteriser pays
// for every small triangle of a feathered outline, so each look (corner radii, border width,
// colours, where the edges fall inside their pixels) is painted once, on the CPU, into a
// small texture of its corners, one column and one row of its straight edges and one pixel
// of its middle. A rectangle of any size is then drawn from that texture: the corners one
// texel per pixel, the edges stretched along their length, and the middle, past the border,
// as plain fill; so plates of many widths share one texture. Edges fall on a grid of eighths
// of a pixel. Textures are kept, least recently used dropped first, within a byte budget.
class RoundedRectCache
{
  public:
    static constexpr size_t DEFAULT_BUDGET_BYTES = 4u << 20;
    // Textures wider or taller than this are not made; the caller draws such a shape itself.
    static constexpr int MAX_TEXTURE_SIDE = 2048;

    explicit RoundedRectCache(SDL_Renderer* renderer, size_t budgetBytes = DEFAULT_BUDGET_BYTES);
    ~RoundedRectCache();
    RoundedRectCache(const RoundedRectCache&) = delete;
    RoundedRectCache& operator=(const RoundedRectCache&) = delete;

    // Draws `shape` with every pixel multiplied by `modulate` (tint and alpha), on the
    // current target whose coordinates are device pixels divided by `unitPixels`. False
    // when it could not (too large for a texture, or no texture could be made): the caller
    // then draws the shape another way.
    bool Draw(const RoundedRectShape& shape, Color modulate, double unitPixels);

    // Ends a drawn frame: textures used in it are not evicted while it is drawn.
    void EndFrame() { ++mFrame; }
    // Drops every texture (the renderer's device was lost); they are painted again on use.
    void Clear();

    size_t Count() const { return mLru.size(); }
    size_t Bytes() const { return mBytes; }
    // Textures made since the cache was created: what a steady frame must not add to.
    uint64_t Made() const { return mMade; }

    // How one axis of a shape maps to its texture: texel 0 lies on device pixel `origin`;
    // `cuts` positions split it into pieces drawn from `tex[i]..tex[i+1]` onto
    // `dst[i]..dst[i+1]`. The shape's edges are at texel `edgeA` and `edgeB`. A short axis
    // is one piece, texel for pixel. A long one is five: the border and its feathers, the
    // rest of the corner, the middle (one texel stretched), then the same in reverse; the
    // middle three, beside the middle of the other axis, are plain fill.
    static constexpr int SLICED_CUTS = 6;
    struct Axis
    {
        int origin = 0, texels = 0, cuts = 0;
        int dst[SLICED_CUTS] = {}, tex[SLICED_CUTS] = {};
        double edgeA = 0, edgeB = 0;
        int key = 0; // what sets the texture along this axis: its span and where its edges fall
    };
    static Axis LayOut(double a, double b, double radius, double strokeWidth);

    // The painted look, straight (not premultiplied) ARGB, row after row: the rounded
    // rectangle [x0, x1] x [y0, y1] in texel coordinates, a one-pixel linear feather on its
    // edges and on both sides of the border.
    static void Paint(int width, int height, double x0, double y0, double x1, double y1, double rx, double ry,
                      double strokeWidth, Color fill, Color stroke, std::vector<uint32_t>& out);

  private:
    struct Key
    {
        uint32_t fill = 0, stroke = 0;
        int32_t rx = 0, ry = 0, strokeWidth = 0; // sixteenths of a pixel
        int32_t x = 0, y = 0;                    // Axis::key of both axes
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key& k) const;
    };
    struct Entry
    {
        Key key;
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    SDL_Texture* Find(const Key& key, const RoundedRectShape& shape, const Axis& x, const Axis& y);
    void EvictFor(size_t bytes);

    SDL_Renderer* mRenderer;
    size_t mBudget;
    size_t mBytes = 0;
    uint64_t mFrame = 0;
    uint64_t mMade = 0;
    std::list<Entry> mLru; // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> mIndex;
};
} // namespace engine
