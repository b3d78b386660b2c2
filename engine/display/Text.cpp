/*
 * Keeps a line of text's size in step with its string by measuring it in the current engine's font
 * cache, and draws it through the render context.
 */
#include "engine/display/Text.h"

#include "engine/core/Runtime.h"
#include "engine/display/FontCache.h"
#include "engine/display/RenderContext.h"
#include "engine/display/Stage.h"
#include "engine/platform/Platform.h"

namespace engine
{
Text::Text(std::string text, std::string fontName, double fontSize)
    : mText(std::move(text)), mFont(std::move(fontName)), mSize(fontSize)
{
    Measure();
}

void Text::SetText(std::string text)
{
    if (text == mText)
        return;
    mText = std::move(text);
    NoteDrawChange();
    // Measure reads mText, so the new string must be stored first.
    Measure();
}

std::string Text::FontFile() const
{
    return HasCurrent() ? Current().GetFonts().FileFor(mFont).string() : std::string();
}

void Text::Measure()
{
    if (!HasCurrent())
    {
        // Without a current engine the size stays zero until SetText brings a different string
        // while one exists.
        SetSize(0, 0);
        return;
    }
    const TextSize size = Current().GetStage().GetFontCache().Measure(FontFile(), mSize, mText);
    SetSize(size.width, size.height);
}

void Text::Draw(RenderContext& ctx) const
{
    Color c = mColor;
    ctx.DrawText(mText, FontFile(), mSize, LocalBounds(), c);
}
} // namespace engine
