#include "Font.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace assetgen
{
namespace
{
std::string gFontPath = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf";

// Owns one thread's FreeType library, face and the cairo face made from it. cairo may keep the
// FT_Face referenced after the font face is released, so the FT_Face is freed by cairo's own
// destroy callback rather than here.
class ThreadFont
{
  public:
    ThreadFont()
    {
        if (FT_Init_FreeType(&mLibrary) != 0)
            throw std::runtime_error("FreeType could not be initialised");
        if (FT_New_Face(mLibrary, gFontPath.c_str(), 0, &mFace) != 0)
            throw std::runtime_error("cannot open the game font " + gFontPath);
        mCairoFace = cairo_ft_font_face_create_for_ft_face(mFace, 0);
        static cairo_user_data_key_t key;
        cairo_font_face_set_user_data(mCairoFace, &key, mFace,
                                      [](void* face) { FT_Done_Face(static_cast<FT_Face>(face)); });
    }
    ~ThreadFont()
    {
        cairo_font_face_destroy(mCairoFace);
        // The library outlives faces that cairo still caches; FT_Done_FreeType would free them
        // under cairo's feet, so the small library object is left to process exit.
    }
    ThreadFont(const ThreadFont&) = delete;
    ThreadFont& operator=(const ThreadFont&) = delete;

    cairo_font_face_t* Face() const { return mCairoFace; }

  private:
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
    cairo_font_face_t* mCairoFace = nullptr;
};
} // namespace

void SetGameFontPath(const std::string& path)
{
    gFontPath = path;
}
const std::string& GameFontPath()
{
    return gFontPath;
}

cairo_font_face_t* GameFontFace()
{
    thread_local ThreadFont font;
    return font.Face();
}
} // namespace assetgen
