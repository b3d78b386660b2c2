#pragma once

#include "engine/display/DisplayObject.h"

namespace engine
{
// A filled rectangle. Made invisible and hit-testable it is a touch area that draws nothing.
class Rect : public DisplayObject
{
  public:
    Rect(double width, double height);
    void SetFillColor(int r, int g, int b, int a = 255) { Assign(mFill, Color{r, g, b, a}); }
    Color FillColor() const { return mFill; }
    void Draw(RenderContext& ctx) const override;

  private:
    Color mFill;
};

// A rounded rectangle with an optional border drawn inside its edge.
class RoundedRect : public DisplayObject
{
  public:
    RoundedRect(double width, double height, double cornerRadius);
    void SetFillColor(int r, int g, int b, int a = 255) { Assign(mFill, Color{r, g, b, a}); }
    void SetStrokeColor(int r, int g, int b, int a = 255) { Assign(mStroke, Color{r, g, b, a}); }
    void SetStrokeWidth(double w) { Assign(mStrokeWidth, w); }
    Color FillColor() const { return mFill; }
    Color StrokeColor() const { return mStroke; }
    double StrokeWidth() const { return mStrokeWidth; }
    double CornerRadius() const { return mRadius; }
    void Draw(RenderContext& ctx) const override;

  private:
    double mRadius;
    Color mFill;
    Color mStroke{0, 0, 0, 255};
    double mStrokeWidth = 0;
};
} // namespace engine
