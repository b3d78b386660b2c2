#pragma once

#include "engine/render/RoundedRectCache.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine
{
class FontCache;

struct TextureInfo
{
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0; // pixels
};

// Everything a renderer keeps between frames: image textures (loaded at first use, kept for
// the renderer's life), rasterised text (dropped when unused for a while, since texts such
// as the match clock change every second), offscreen targets for masks and the textures of
// rounded rectangles.
class RenderResources
{
  public:
    explicit RenderResources(SDL_Renderer* renderer);
    ~RenderResources();
    RenderResources(const RenderResources&) = delete;
    RenderResources& operator=(const RenderResources&) = delete;

    // An image of the asset folder, with the "-HD" rule applied. A file that cannot be loaded
    // is reported once and gives nullptr from then on.
    const TextureInfo* Image(const std::string& assetPath);
    // An asset file taken as it is (mask images: their size is their pixel size).
    const TextureInfo* File(const std::string& assetPath);
    // `text` rasterised in white at `pixelSize`; colour comes from the texture's colour mod.
    const TextureInfo* Text(FontCache& fonts, const std::string& fontFile, int pixelSize,
                            const std::string& text);

    // A cleared-by-the-caller render target of exactly this size, not handed out again until
    // released (masks can nest).
    SDL_Texture* AcquireTarget(int width, int height);
    void ReleaseTarget(SDL_Texture* target);

    RoundedRectCache& RoundedRects() { return mRounded; }

    // Ends a drawn frame: forgets text and targets left unused for a number of frames.
    void EndFrame();
    // Drops every texture and target (the renderer's device was lost and took them along);
    // each is made again at its next use.
    void Reset();
    size_t TextCount() const { return mText.size(); }

  private:
    const TextureInfo* Load(const std::string& key, const std::string& resolvedPath);
    struct CachedText
    {
        TextureInfo info;
        uint64_t lastUsed = 0;
    };
    struct PooledTarget
    {
        TextureInfo info;
        bool inUse = false;
        uint64_t lastUsed = 0;
    };
    SDL_Renderer* mRenderer;
    std::map<std::string, TextureInfo> mImages; // texture nullptr: failed, already reported
    std::map<std::string, CachedText> mText;
    std::vector<PooledTarget> mTargets;
    RoundedRectCache mRounded;
    uint64_t mFrame = 0;
};
} // namespace engine
