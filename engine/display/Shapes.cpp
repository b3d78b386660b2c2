/*
 * Two shapes that hand their local bounds and current style to the render context.
 */
#include "engine/display/Shapes.h"

#include "engine/display/RenderContext.h"

namespace engine
{
Rect::Rect(double width, double height)
{
    SetSize(width, height);
}

void Rect::Draw(RenderContext& ctx) const
{
    ctx.FillRect(LocalBounds(), mFill);
}

RoundedRect::RoundedRect(double width, double height, double cornerRadius) : mRadius(cornerRadius)
{
    SetSize(width, height);
}

void RoundedRect::Draw(RenderContext& ctx) const
{
    // With the default stroke width of 0 the opaque black stroke colour stays unseen.
    ctx.DrawRoundedRect(LocalBounds(), mRadius, mFill, mStroke, mStrokeWidth);
}
} // namespace engine
