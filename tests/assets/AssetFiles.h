#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>

// Helpers shared by the asset tests: the generated tree's root and image loading.
namespace assettest
{
inline std::filesystem::path Root()
{
    return QUILLO_ASSET_DIR;
}

inline std::string HdPath(const std::string& path)
{
    const auto dot = path.rfind('.');
    return path.substr(0, dot) + "-HD" + path.substr(dot);
}

struct SurfaceDeleter
{
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Loads an image of the tree as 32-bit RGBA, or null when it cannot be read.
inline SurfacePtr LoadRgba(const std::string& path)
{
    SurfacePtr raw(IMG_Load((Root() / path).c_str()));
    if (!raw)
        return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// The pixel at (x, y) of an RGBA32 surface: bytes r, g, b, a.
inline const Uint8* Pixel(const SDL_Surface* s, int x, int y)
{
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
}
} // namespace assettest
