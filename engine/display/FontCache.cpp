/*
 * Opens fonts through SDL_ttf on demand and keeps each one, keyed by file and whole pixel size,
 * until the cache is destroyed. Measure goes through Get, so measuring a text leaves open the font
 * that a later Get for the same file and size returns. Once a file has failed to open, Get refuses
 * it at every size without trying again.
 */
#include "engine/display/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace engine
{
FontCache::FontCache()
{
    // TTF_Init counts its calls, so each cache pairs its own init with one quit.
    if (TTF_Init() == 0)
        mInitialised = true;
    else
        std::cerr << "engine: cannot start SDL_ttf: " << TTF_GetError() << "\n";
}

FontCache::~FontCache()
{
    // The fonts are closed before TTF_Quit, since they belong to the library it shuts down.
    for (auto& [key, font] : mFonts)
        if (font)
            TTF_CloseFont(font);
    mFonts.clear();
    if (mInitialised)
        TTF_Quit();
}

TTF_Font* FontCache::Get(const std::string& file, int pixelSize)
{
    if (!mInitialised || mFailed.count(file))
        return nullptr;
    if (file.empty())
    {
        std::cerr << "engine: no font is registered; text is measured roughly and not drawn\n";
        mFailed.insert(file);
        return nullptr;
    }
    pixelSize = std::max(1, pixelSize);
    auto key = std::make_pair(file, pixelSize);
    auto it = mFonts.find(key);
    if (it != mFonts.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font)
    {
        std::cerr << "engine: cannot open font " << file << ": " << TTF_GetError() << "\n";
        mFailed.insert(file);
        return nullptr;
    }
    mFonts.emplace(key, font);
    return font;
}

TextSize FontCache::Measure(const std::string& file, double fontSize, const std::string& text)
{
    if (fontSize <= 0)
        return {};
    // Fonts open at whole sizes; a fractional size is measured at the nearest one and scaled.
    const int whole = std::max(1, static_cast<int>(std::lround(fontSize)));
    // A size of 12.4 is measured at 12 and multiplied by 12.4 / 12; a size of 0.3 is measured at 1
    // and multiplied by 0.3.
    const double k = fontSize / whole;
    TTF_Font* font = Get(file, whole);
    if (!font)
        return TextSize{0.6 * fontSize * static_cast<double>(text.size()), 1.2 * fontSize};
    int w = 0, h = 0;
    // Empty text keeps the height of a line and has no width; a failed measurement ends the same
    // way.
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0)
    {
        w = 0;
        h = TTF_FontHeight(font);
    }
    return TextSize{w * k, h * k};
}
} // namespace engine
