#pragma once

#include <cairo.h>

#include <string>

namespace assetgen
{
// The game font file. Set once before any drawing thread starts.
void SetGameFontPath(const std::string& path);
const std::string& GameFontPath();

// The game font as a cairo face for the calling thread. FreeType faces must not be shared across
// threads, so every drawing thread opens its own; the face lives until the thread ends.
// Throws std::runtime_error when the font file cannot be opened.
cairo_font_face_t* GameFontFace();
} // namespace assetgen
