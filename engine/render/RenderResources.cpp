/*
 * Looks textures up by key and makes them on a miss, so a frame's repeated draws reuse one
 * texture. Image and File share one map through Load, while Text and the target pool stamp their
 * entries with the frame counter. EndFrame advances that counter and destroys stale text and idle
 * targets; images stay until Reset. Returned pointers belong to this cache, and callers must not
 * destroy them.
 */
#include "engine/render/RenderResources.h"

#include "engine/core/Runtime.h"
#include "engine/display/FontCache.h"
#include "engine/display/ImageSheet.h"
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <iostream>

namespace engine
{
namespace
{
// Rasterised text is kept this many drawn frames after its last use.
constexpr uint64_t TEXT_KEEP_FRAMES = 180;
// Counted from the frame a target was acquired in, as releasing it does not renew the stamp.
constexpr uint64_t TARGET_KEEP_FRAMES = 300;
} // namespace

RenderResources::RenderResources(SDL_Renderer* renderer) : mRenderer(renderer), mRounded(renderer) {}

RenderResources::~RenderResources()
{
    // Must run while the SDL renderer still exists, since destroying a renderer frees its textures
    // too.
    Reset();
}

void RenderResources::Reset()
{
    for (auto& [key, t] : mImages)
        if (t.texture)
            SDL_DestroyTexture(t.texture);
    for (auto& [key, t] : mText)
        SDL_DestroyTexture(t.info.texture);
    // Targets still in use go as well, so no caller may hold one across a reset.
    for (auto& t : mTargets)
        SDL_DestroyTexture(t.info.texture);
    // Failed loads are forgotten too, so such a file is tried, and reported, once more.
    mImages.clear();
    mText.clear();
    mTargets.clear();
    mRounded.Clear();
}

const TextureInfo* RenderResources::Load(const std::string& key, const std::string& resolvedPath)
{
    auto it = mImages.find(key);
    if (it != mImages.end())
        return it->second.texture ? &it->second : nullptr;
    TextureInfo info;
    const std::string file = HasCurrent() ? Current().GetFiles().Asset(resolvedPath).string() : resolvedPath;
    info.texture = IMG_LoadTexture(mRenderer, file.c_str());
    if (info.texture)
    {
        SDL_QueryTexture(info.texture, nullptr, nullptr, &info.width, &info.height);
        SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_BLEND);
    }
    else
        std::cerr << "engine: cannot load image " << file << ": " << IMG_GetError() << "\n";
    // A failure is stored as well, which stops later calls from reading the disk again. Map nodes
    // do not move, so the returned pointer survives later insertions.
    auto& stored = mImages[key] = info;
    return stored.texture ? &stored : nullptr;
}

const TextureInfo* RenderResources::Image(const std::string& assetPath)
{
    auto it = mImages.find(assetPath);
    if (it != mImages.end())
        return it->second.texture ? &it->second : nullptr;
    return Load(assetPath, engine::ImageSheet::ResolvePath(assetPath));
}

const TextureInfo* RenderResources::File(const std::string& assetPath)
{
    // A separate key: the same file may also be drawn as an image with its "-HD" variant.
    return Load("file:" + assetPath, assetPath);
}

const TextureInfo* RenderResources::Text(FontCache& fonts, const std::string& fontFile, int pixelSize,
                                         const std::string& text)
{
    if (text.empty())
        return nullptr;
    std::string key = fontFile;
    // The separator keeps the fields apart: without it, font "a1" at size 2 and font "a" at size
    // 12 would both begin "a12".
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += '\x1f';
    key += text;
    auto it = mText.find(key);
    if (it != mText.end())
    {
        it->second.lastUsed = mFrame;
        return &it->second.info;
    }
    TTF_Font* font = fonts.Get(fontFile, pixelSize);
    if (!font)
        return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface)
        return nullptr;
    CachedText entry;
    entry.info.texture = SDL_CreateTextureFromSurface(mRenderer, surface);
    entry.info.width = surface->w;
    entry.info.height = surface->h;
    SDL_FreeSurface(surface);
    if (!entry.info.texture)
        return nullptr;
    SDL_SetTextureBlendMode(entry.info.texture, SDL_BLENDMODE_BLEND);
    entry.lastUsed = mFrame;
    return &mText.emplace(std::move(key), entry).first->second.info;
}

SDL_Texture* RenderResources::AcquireTarget(int width, int height)
{
    for (auto& t : mTargets)
        if (!t.inUse && t.info.width == width && t.info.height == height)
        {
            t.inUse = true;
            t.lastUsed = mFrame;
            return t.info.texture;
        }
    SDL_Texture* tex =
        SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!tex)
        return nullptr;
    // The vector may move its entries as it grows, so callers get the SDL texture, not a pointer
    // into the pool.
    mTargets.push_back(PooledTarget{TextureInfo{tex, width, height}, true, mFrame});
    return tex;
}

void RenderResources::ReleaseTarget(SDL_Texture* target)
{
    // The texture stays in the pool for the next request of its size; an unknown pointer matches
    // nothing.
    for (auto& t : mTargets)
        if (t.info.texture == target)
            t.inUse = false;
}

void RenderResources::EndFrame()
{
    ++mFrame;
    mRounded.EndFrame();
    for (auto it = mText.begin(); it != mText.end();)
    {
        // Text last used at frame 10 survives frame 190 (a difference of 180) and is destroyed
        // when the counter reaches 191.
        if (mFrame - it->second.lastUsed > TEXT_KEEP_FRAMES)
        {
            SDL_DestroyTexture(it->second.info.texture);
            it = mText.erase(it);
        }
        else
            ++it;
    }
    for (auto it = mTargets.begin(); it != mTargets.end();)
    {
        if (!it->inUse && mFrame - it->lastUsed > TARGET_KEEP_FRAMES)
        {
            SDL_DestroyTexture(it->info.texture);
            it = mTargets.erase(it);
        }
        else
            ++it;
    }
}
} // namespace engine
