#pragma once

#include "engine/display/DisplayObject.h"

#include <string>

namespace engine
{
// A single line of text in a named font (see Fonts). Its size is measured from the font,
// so Width()/Height() are right without a renderer. Default colour white.
class Text : public DisplayObject
{
  public:
    Text(std::string text, std::string fontName, double fontSize);

    const std::string& GetText() const { return mText; }
    void SetText(std::string text);
    void SetColor(int r, int g, int b, int a = 255) { Assign(mColor, Color{r, g, b, a}); }
    Color GetColor() const { return mColor; }
    double FontSize() const { return mSize; }
    const std::string& FontName() const { return mFont; }
    // The font file the name maps to (see Fonts); empty without an engine.
    std::string FontFile() const;

    void Draw(RenderContext& ctx) const override;

  protected:
    // The glyphs are drawn at the size of their rasterised line, which can differ from the
    // measured one by a rounding of the pixel size, and may overhang it (italics, accents).
    Bounds DrawnBounds() const override
    {
        const Bounds b = LocalBounds();
        const double m = 0.2 * mSize;
        return Bounds{b.left - m, b.top - m, b.width + 2 * m, b.height + 2 * m};
    }

  private:
    void Measure();
    std::string mText, mFont;
    double mSize;
    Color mColor;
};
} // namespace engine
