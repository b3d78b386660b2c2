#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine
{
struct TextSize
{
    double width = 0;  // content units
    double height = 0; // content units: the font's line height
};

// Open SDL2_ttf fonts, one per (file, pixel size), shared by text measuring (headless too)
// and text rendering. Owned by the stage, so each engine has its own and closes them with it.
class FontCache
{
  public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font file at a whole pixel size (at least 1), or nullptr when it cannot be opened
    // (reported once per file on stderr).
    TTF_Font* Get(const std::string& file, int pixelSize);
    // Size of one line of `text` at `fontSize` content units. A font that cannot be opened
    // gives a rough estimate, so that layout still has something to work with.
    TextSize Measure(const std::string& file, double fontSize, const std::string& text);

  private:
    bool mInitialised = false;
    std::map<std::pair<std::string, int>, TTF_Font*> mFonts;
    std::set<std::string> mFailed;
};
} // namespace engine
