#pragma once

#include "engine/core/Geometry.h"

#include <functional>
#include <string>

namespace engine
{
class DisplayObject;
class ImageSheet;
struct SheetFrame;

// Maps local coordinates to the coordinates of the current render target. Only translation
// and scale exist in this engine, so four numbers are enough.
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

// One drawing pass over the display tree, as the display objects see it: they draw
// themselves in their local coordinates through it. DrawChild applies a child's position,
// scale, alpha and tint and restores them afterwards, so the state always describes the
// object being drawn. The renderer (engine/render) provides the pass that draws with SDL.
class RenderContext
{
  public:
    virtual ~RenderContext() = default;

    // Draws the object if it is visible, not fully transparent and not scaled to nothing.
    virtual void DrawChild(const DisplayObject& child) = 0;

    virtual void DrawImage(const std::string& path, const Bounds& local) = 0;
    // `drawn` is the frame's untrimmed rectangle; a trimmed frame's pixels sit inside it.
    virtual void DrawSheetFrame(const ImageSheet& sheet, const SheetFrame& frame, const Bounds& drawn) = 0;
    virtual void FillRect(const Bounds& local, Color fill) = 0;
    // Fill, then a border of `strokeWidth` inside the edge (none when 0 or transparent).
    virtual void DrawRoundedRect(const Bounds& local, double radius, Color fill, Color stroke,
                                 double strokeWidth) = 0;
    // One line of text; `local` is its measured rectangle.
    virtual void DrawText(const std::string& text, const std::string& fontFile, double fontSize,
                          const Bounds& local, Color color) = 0;

    // Runs `draw` clipped to `local` (intersected with the clip already in force).
    virtual void WithClip(const Bounds& local, const std::function<void()>& draw) = 0;
    // Runs `draw` into an offscreen target covering the mask's rectangle, multiplies the
    // result's alpha by the mask image, then draws it. The mask image is centred at
    // (cx, cy) in local coordinates and sized by its pixel size times (sx, sy).
    virtual void WithMask(const std::string& maskPath, double cx, double cy, double sx, double sy,
                          const std::function<void()>& draw) = 0;

    // The current colour multiplier: tint of every ancestor times `c`, alpha included.
    virtual Color Modulate(Color c) const = 0;

  protected:
    RenderContext() = default;
    RenderContext(const RenderContext&) = default;
    RenderContext& operator=(const RenderContext&) = default;
};
} // namespace engine
