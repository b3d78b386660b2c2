#pragma once

#include "engine/core/Geometry.h"
#include "engine/display/RenderContext.h"

#include <functional>
#include <optional>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;

namespace engine
{
class FontCache;
class RenderResources;

// One drawing pass over the display tree onto an SDL render target.
class SdlRenderContext final : public RenderContext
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

    SdlRenderContext(SDL_Renderer* renderer, RenderResources& resources, FontCache& fonts,
                     const Target& target);

    // What the display objects draw through (see RenderContext).
    void DrawChild(const DisplayObject& child) override;
    void DrawImage(const std::string& path, const Bounds& local) override;
    void DrawSheetFrame(const ImageSheet& sheet, const SheetFrame& frame, const Bounds& drawn) override;
    void FillRect(const Bounds& local, Color fill) override;
    void DrawRoundedRect(const Bounds& local, double radius, Color fill, Color stroke,
                         double strokeWidth) override;
    void DrawText(const std::string& text, const std::string& fontFile, double fontSize, const Bounds& local,
                  Color color) override;
    void WithClip(const Bounds& local, const std::function<void()>& draw) override;
    void WithMask(const std::string& maskPath, double cx, double cy, double sx, double sy,
                  const std::function<void()>& draw) override;
    Color Modulate(Color c) const override;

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
