#pragma once

#include "engine/core/Geometry.h"

#include <functional>
#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;

namespace engine
{
class DisplayObject;
class ImageSheet;
class FontCache;
class RenderResources;
struct SheetFrame;

// Maps local coordinates to the coordinates of the current SDL render target. Only
// translation and scale exist in this engine, so four numbers are enough.
struct Transform
{
    double sx = 1, sy = 1, tx = 0, ty = 0;

    Point Apply(double x, double y) const { return Point{sx * x + tx, sy * y + ty}; }
    // The rectangle's image, normalised to a positive width and height.
    Bounds Apply(const Bounds& b) const;
    // This transform after a child's own placement (position then scale).
    Transform Then(double x, double y, double scaleX, double scaleY) const
    {
        return Transform{sx * scaleX, sy * scaleY, sx * x + tx, sy * y + ty};
    }
};

// One drawing pass over the display tree. Display objects draw themselves in their local
// coordinates through it; DrawChild applies a child's position, scale, alpha and tint and
// restores them afterwards, so the state always describes the object being drawn.
class RenderContext
{
  public:
    struct Target
    {
        Transform base;        // content units -> target coordinates
        double unitPixels = 1; // device pixels per target coordinate (logical scale)
        double textScale = 1;  // device pixels per content unit, for rasterising text
        Bounds area;           // the whole target, in target coordinates
        // Where the pass draws (target coordinates): everything outside is left as it is.
        std::optional<Bounds> clip;
    };

    RenderContext(SDL_Renderer* renderer, RenderResources& resources, FontCache& fonts, const Target& target);

    // Draws the object if it is visible, not fully transparent and not scaled to nothing.
    void DrawChild(const DisplayObject& child);

    void DrawImage(const std::string& path, const Bounds& local);
    // `drawn` is the frame's untrimmed rectangle; a trimmed frame's pixels sit inside it.
    void DrawSheetFrame(const ImageSheet& sheet, const SheetFrame& frame, const Bounds& drawn);
    void FillRect(const Bounds& local, Color fill);
    // Fill, then a border of `strokeWidth` inside the edge (none when 0 or transparent).
    void DrawRoundedRect(const Bounds& local, double radius, Color fill, Color stroke, double strokeWidth);
    // One line of text; `local` is its measured rectangle.
    void DrawText(const std::string& text, const std::string& fontFile, double fontSize, const Bounds& local,
                  Color color);

    // Runs `draw` clipped to `local` (intersected with the clip already in force).
    void WithClip(const Bounds& local, const std::function<void()>& draw);
    // Runs `draw` into an offscreen target covering the mask's rectangle, multiplies the
    // result's alpha by the mask image, then draws it. The mask image is centred at
    // (cx, cy) in local coordinates and sized by its pixel size times (sx, sy).
    void WithMask(const std::string& maskPath, double cx, double cy, double sx, double sy,
                  const std::function<void()>& draw);

    // The current colour multiplier: tint of every ancestor times `c`, alpha included.
    Color Modulate(Color c) const;

  private:
    struct State
    {
        Transform xf;
        double alpha = 1;
        double tr = 1, tg = 1, tb = 1; // tint as factors in [0, 1]
        std::optional<Bounds> clip;    // target coordinates
    };
    bool Culled(const Bounds& targetRect) const;
    void ApplyClip() const;
    // Software masking: the bound render target times the mask's alpha as it is
    // drawn at `maskRect`, as a new texture of w x h (null on failure). Leaves `maskTarget`
    // bound.
    SDL_Texture* MultiplyByMask(SDL_Texture* maskTarget, SDL_Texture* mask, const SDL_FRect& maskRect,
                                int flip, int w, int h);

    SDL_Renderer* mRenderer;
    RenderResources& mRes;
    FontCache& mFonts;
    Target mTarget;
    State mState;
};
} // namespace engine
