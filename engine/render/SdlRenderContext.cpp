#include "engine/render/SdlRenderContext.h"

#include "engine/display/DisplayObject.h"
#include "engine/display/FontCache.h"
#include "engine/display/ImageSheet.h"
#include "engine/render/RenderResources.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine
{
namespace
{
std::optional<Bounds> Intersect(const Bounds& a, const Bounds& b)
{
    const double l = std::max(a.left, b.left);
    const double t = std::max(a.top, b.top);
    const double r = std::min(a.left + a.width, b.left + b.width);
    const double bt = std::min(a.top + a.height, b.top + b.height);
    if (r <= l || bt <= t)
        return std::nullopt;
    return Bounds{l, t, r - l, bt - t};
}

SDL_FRect ToFRect(const Bounds& b)
{
    return SDL_FRect{static_cast<float>(b.left), static_cast<float>(b.top), static_cast<float>(b.width),
                     static_cast<float>(b.height)};
}

Uint8 Channel(double v)
{
    return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L));
}

SDL_BlendMode MaskBlend()
{
    // Keeps the drawn pixels and multiplies them (colour and alpha: the target holds
    // premultiplied colour) by the mask's alpha.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode PremultipliedBlend()
{
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// The outline of a rounded rectangle, clockwise from the top-left arc, `n` + 1 points per
// corner. Radii are per axis because a group may scale x and y differently.
void Outline(const Bounds& q, double rx, double ry, int n, std::vector<SDL_FPoint>& out)
{
    out.clear();
    rx = std::clamp(rx, 0.0, q.width / 2);
    ry = std::clamp(ry, 0.0, q.height / 2);
    const double cxs[4] = {q.left + rx, q.left + q.width - rx, q.left + q.width - rx, q.left + rx};
    const double cys[4] = {q.top + ry, q.top + ry, q.top + q.height - ry, q.top + q.height - ry};
    for (int c = 0; c < 4; ++c)
    {
        const double start = M_PI + c * M_PI / 2;
        for (int i = 0; i <= n; ++i)
        {
            const double a = start + (M_PI / 2) * i / n;
            out.push_back(SDL_FPoint{static_cast<float>(cxs[c] + rx * std::cos(a)),
                                     static_cast<float>(cys[c] + ry * std::sin(a))});
        }
    }
}

// The rounded rectangle `r` (target coordinates) moved inwards by `d` (outwards if negative).
void Inset(const Bounds& r, double rx, double ry, double d, int n, std::vector<SDL_FPoint>& out)
{
    const Bounds q{r.left + d, r.top + d, std::max(0.0, r.width - 2 * d), std::max(0.0, r.height - 2 * d)};
    Outline(q, std::max(0.0, rx - d), std::max(0.0, ry - d), n, out);
}

// The centres of the corner arcs of that same inset outline, in Outline's corner order.
void InsetCentres(const Bounds& r, double rx, double ry, double d, SDL_FPoint (&out)[4])
{
    const Bounds q{r.left + d, r.top + d, std::max(0.0, r.width - 2 * d), std::max(0.0, r.height - 2 * d)};
    rx = std::clamp(std::max(0.0, rx - d), 0.0, q.width / 2);
    ry = std::clamp(std::max(0.0, ry - d), 0.0, q.height / 2);
    const float l = static_cast<float>(q.left + rx), rt = static_cast<float>(q.left + q.width - rx);
    const float t = static_cast<float>(q.top + ry), b = static_cast<float>(q.top + q.height - ry);
    out[0] = SDL_FPoint{l, t};
    out[1] = SDL_FPoint{rt, t};
    out[2] = SDL_FPoint{rt, b};
    out[3] = SDL_FPoint{l, b};
}

class Mesh
{
  public:
    void Fan(const std::vector<SDL_FPoint>& outline, SDL_Color c)
    {
        if (outline.empty())
            return;
        float cx = 0, cy = 0;
        for (const auto& p : outline)
        {
            cx += p.x;
            cy += p.y;
        }
        const int centre = Add(SDL_FPoint{cx / outline.size(), cy / outline.size()}, c);
        const int first = static_cast<int>(mVerts.size());
        for (const auto& p : outline)
            Add(p, c);
        const int n = static_cast<int>(outline.size());
        for (int i = 0; i < n; ++i)
            Tri(centre, first + i, first + (i + 1) % n);
    }
    // The same area as Fan for an outline made by Outline with `n` + 1 points per corner, in
    // large pieces: a software rasteriser pays for every triangle in every tile it touches,
    // and a fan of long thin triangles touches each tile many times. The pieces are the
    // cross between the corners' centres (three quads) and a small fan per corner.
    void RoundedFill(const std::vector<SDL_FPoint>& outline, int n, const SDL_FPoint (&centres)[4],
                     SDL_Color c)
    {
        if (outline.size() != static_cast<size_t>(4 * (n + 1)))
            return Fan(outline, c);
        const int first = static_cast<int>(mVerts.size());
        for (const auto& p : outline)
            Add(p, c);
        int centre[4];
        for (int k = 0; k < 4; ++k)
            centre[k] = Add(centres[k], c);
        auto at = [&](int corner, int i) { return first + corner * (n + 1) + i; };
        // Corner fans.
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < n; ++i)
                Tri(centre[k], at(k, i), at(k, i + 1));
        // The edge strips between neighbouring corners, and the middle.
        for (int k = 0; k < 4; ++k)
        {
            const int next = (k + 1) % 4;
            Tri(at(k, n), at(next, 0), centre[next]);
            Tri(at(k, n), centre[next], centre[k]);
        }
        Tri(centre[0], centre[1], centre[2]);
        Tri(centre[0], centre[2], centre[3]);
    }
    // The band between two outlines of the same point count.
    void Band(const std::vector<SDL_FPoint>& outer, SDL_Color co, const std::vector<SDL_FPoint>& inner,
              SDL_Color ci)
    {
        if (outer.size() != inner.size() || outer.empty())
            return;
        const int n = static_cast<int>(outer.size());
        const int a = static_cast<int>(mVerts.size());
        for (const auto& p : outer)
            Add(p, co);
        const int b = static_cast<int>(mVerts.size());
        for (const auto& p : inner)
            Add(p, ci);
        for (int i = 0; i < n; ++i)
        {
            const int j = (i + 1) % n;
            Tri(a + i, a + j, b + i);
            Tri(b + i, a + j, b + j);
        }
    }
    void Draw(SDL_Renderer* r) const
    {
        if (!mIdx.empty())
            SDL_RenderGeometry(r, nullptr, mVerts.data(), static_cast<int>(mVerts.size()), mIdx.data(),
                               static_cast<int>(mIdx.size()));
    }

  private:
    int Add(SDL_FPoint p, SDL_Color c)
    {
        mVerts.push_back(SDL_Vertex{p, c, SDL_FPoint{0, 0}});
        return static_cast<int>(mVerts.size()) - 1;
    }
    void Tri(int a, int b, int c)
    {
        mIdx.push_back(a);
        mIdx.push_back(b);
        mIdx.push_back(c);
    }
    std::vector<SDL_Vertex> mVerts;
    std::vector<int> mIdx;
};

SDL_Color ToSdl(Color c)
{
    return SDL_Color{Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

SDL_RendererFlip FlipOf(const Transform& xf)
{
    int flip = SDL_FLIP_NONE;
    if (xf.sx < 0)
        flip |= SDL_FLIP_HORIZONTAL;
    if (xf.sy < 0)
        flip |= SDL_FLIP_VERTICAL;
    return static_cast<SDL_RendererFlip>(flip);
}
} // namespace

SdlRenderContext::SdlRenderContext(SDL_Renderer* renderer, RenderResources& resources, FontCache& fonts,
                                   const Target& target)
    : mRenderer(renderer), mRes(resources), mFonts(fonts), mTarget(target)
{
    mState.xf = target.base;
    mState.clip = target.clip;
    ApplyClip();
}

Color SdlRenderContext::Modulate(Color c) const
{
    return Color{
        static_cast<int>(std::lround(c.r * mState.tr)), static_cast<int>(std::lround(c.g * mState.tg)),
        static_cast<int>(std::lround(c.b * mState.tb)), static_cast<int>(std::lround(c.a * mState.alpha))};
}

void SdlRenderContext::DrawChild(const DisplayObject& child)
{
    if (!child.IsVisible() || child.Alpha() <= 0 || child.XScale() == 0 || child.YScale() == 0)
        return;
    const State saved = mState;
    mState.xf = mState.xf.Then(child.X(), child.Y(), child.XScale(), child.YScale());
    mState.alpha *= std::min(1.0, child.Alpha());
    const Color t = child.Tint();
    mState.tr *= t.r / 255.0;
    mState.tg *= t.g / 255.0;
    mState.tb *= t.b / 255.0;
    child.Draw(*this);
    mState = saved;
}

bool SdlRenderContext::Culled(const Bounds& r) const
{
    return !Intersect(r, mState.clip ? *mState.clip : mTarget.area).has_value();
}

void SdlRenderContext::ApplyClip() const
{
    if (!mState.clip)
    {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    const Bounds& c = *mState.clip;
    const long l = std::lround(c.left), t = std::lround(c.top);
    const long r = std::lround(c.left + c.width), b = std::lround(c.top + c.height);
    SDL_Rect rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(std::max(0L, r - l)),
                  static_cast<int>(std::max(0L, b - t))};
    SDL_RenderSetClipRect(mRenderer, &rect);
}

void SdlRenderContext::DrawImage(const std::string& path, const Bounds& local)
{
    const Bounds dst = mState.xf.Apply(local);
    if (dst.Empty() || Culled(dst))
        return;
    const TextureInfo* tex = mRes.Image(path);
    if (!tex)
        return;
    const Color c = Modulate(Color{});
    if (c.a <= 0)
        return;
    SDL_SetTextureColorMod(tex->texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(tex->texture, Channel(c.a));
    const SDL_FRect d = ToFRect(dst);
    SDL_RenderCopyExF(mRenderer, tex->texture, nullptr, &d, 0, nullptr, FlipOf(mState.xf));
}

void SdlRenderContext::DrawSheetFrame(const ImageSheet& sheet, const SheetFrame& frame, const Bounds& drawn)
{
    // The stored pixels' rectangle inside the drawn one, in local units.
    const double kx = frame.DrawnWidth() > 0 ? drawn.width / frame.DrawnWidth() : 1;
    const double ky = frame.DrawnHeight() > 0 ? drawn.height / frame.DrawnHeight() : 1;
    const Bounds stored{drawn.left + (frame.trimmed ? frame.sourceX : 0) * kx,
                        drawn.top + (frame.trimmed ? frame.sourceY : 0) * ky, frame.width * kx,
                        frame.height * ky};
    const Bounds dst = mState.xf.Apply(stored);
    if (dst.Empty() || Culled(dst))
        return;
    const TextureInfo* tex = mRes.Image(sheet.ImagePath());
    if (!tex)
        return;
    const Color c = Modulate(Color{});
    if (c.a <= 0)
        return;
    // Frames are given in the sheet's content units; the file (plain or "-HD") may hold more
    // pixels per unit.
    const SheetInfo& info = sheet.Info();
    const double px = info.SheetContentWidth() > 0 ? double(tex->width) / info.SheetContentWidth() : 1;
    const double py = info.SheetContentHeight() > 0 ? double(tex->height) / info.SheetContentHeight() : 1;
    SDL_Rect src{static_cast<int>(std::lround(frame.x * px)), static_cast<int>(std::lround(frame.y * py)),
                 static_cast<int>(std::lround(frame.width * px)),
                 static_cast<int>(std::lround(frame.height * py))};
    SDL_SetTextureColorMod(tex->texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(tex->texture, Channel(c.a));
    const SDL_FRect d = ToFRect(dst);
    SDL_RenderCopyExF(mRenderer, tex->texture, &src, &d, 0, nullptr, FlipOf(mState.xf));
}

void SdlRenderContext::FillRect(const Bounds& local, Color fill)
{
    const Color c = Modulate(fill);
    const Bounds dst = mState.xf.Apply(local);
    if (c.a <= 0 || dst.Empty() || Culled(dst))
        return;
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(mRenderer, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    const SDL_FRect d = ToFRect(dst);
    SDL_RenderFillRectF(mRenderer, &d);
}

void SdlRenderContext::DrawRoundedRect(const Bounds& local, double radius, Color fill, Color stroke,
                                       double strokeWidth)
{
    const Bounds r = mState.xf.Apply(local);
    if (r.Empty() || Culled(r))
        return;
    const double rx = std::max(0.0, radius * std::abs(mState.xf.sx));
    const double ry = std::max(0.0, radius * std::abs(mState.xf.sy));
    const double sw = std::min(strokeWidth * std::min(std::abs(mState.xf.sx), std::abs(mState.xf.sy)),
                               std::min(r.width, r.height) / 2);
    const double u = mTarget.unitPixels;
    RoundedRectShape shape;
    shape.left = r.left * u;
    shape.top = r.top * u;
    shape.right = (r.left + r.width) * u;
    shape.bottom = (r.top + r.height) * u;
    shape.rx = std::min(rx, r.width / 2) * u;
    shape.ry = std::min(ry, r.height / 2) * u;
    shape.strokeWidth = std::max(0.0, sw) * u;
    shape.fill = fill;
    shape.stroke = stroke;
    // Tint and alpha multiply the cached look as they would the colours it was painted with.
    if (mRes.RoundedRects().Draw(shape, Modulate(Color{}), u))
        return;

    // Too large for a cached texture: triangles.
    const double pixelRadius = std::max(rx, ry) * mTarget.unitPixels;
    const int n = std::clamp(static_cast<int>(std::sqrt(pixelRadius) * 2.5) + 2, 3, 32);
    // A one-pixel feather on every edge: corners look round without multisampling.
    const double f = 1.0 / std::max(1e-6, mTarget.unitPixels);

    SDL_Color fc = ToSdl(Modulate(fill));
    SDL_Color clear = fc;
    clear.a = 0;
    Mesh mesh;
    std::vector<SDL_FPoint> a, b;
    if (fc.a > 0)
    {
        Inset(r, rx, ry, f / 2, n, a);
        Inset(r, rx, ry, -f / 2, n, b);
        SDL_FPoint centres[4];
        InsetCentres(r, rx, ry, f / 2, centres);
        // An opaque body covers what is below it whether blended or not; unblended it costs
        // a software rasteriser a third less. It is drawn first, as before, under the rest.
        Mesh body;
        body.RoundedFill(a, n, centres, fc);
        SDL_SetRenderDrawBlendMode(mRenderer, fc.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        body.Draw(mRenderer);
        mesh.Band(b, clear, a, fc);
    }
    SDL_Color sc = ToSdl(Modulate(stroke));
    if (sw > 0 && sc.a > 0)
    {
        SDL_Color sclear = sc;
        sclear.a = 0;
        const double fw = std::min(f, sw) / 2;
        std::vector<SDL_FPoint> c, d;
        Inset(r, rx, ry, -fw, n, a);     // outer feather edge
        Inset(r, rx, ry, fw, n, b);      // outer solid edge
        Inset(r, rx, ry, sw - fw, n, c); // inner solid edge
        Inset(r, rx, ry, sw + fw, n, d); // inner feather edge
        mesh.Band(a, sclear, b, sc);
        mesh.Band(b, sc, c, sc);
        mesh.Band(c, sc, d, sclear);
    }
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    mesh.Draw(mRenderer);
}

void SdlRenderContext::DrawText(const std::string& text, const std::string& fontFile, double fontSize,
                                const Bounds& local, Color color)
{
    if (text.empty() || fontSize <= 0)
        return;
    const Color c = Modulate(color);
    const Bounds box = mState.xf.Apply(local);
    if (c.a <= 0 || box.Empty() || Culled(box))
        return;
    // Glyphs are rasterised at the screen's pixel density, then drawn at their content size,
    // so text is as sharp as the screen allows.
    const double scale = std::max(1e-6, mTarget.textScale);
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    const TextureInfo* tex = mRes.Text(mFonts, fontFile, px, text);
    if (!tex)
        return;
    const double k = fontSize / (px / scale); // corrects the rounding of the pixel size
    const Bounds sized{local.left, local.top, tex->width / scale * k, tex->height / scale * k};
    const SDL_FRect d = ToFRect(mState.xf.Apply(sized));
    SDL_SetTextureColorMod(tex->texture, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(tex->texture, Channel(c.a));
    SDL_RenderCopyExF(mRenderer, tex->texture, nullptr, &d, 0, nullptr, FlipOf(mState.xf));
}

void SdlRenderContext::WithClip(const Bounds& local, const std::function<void()>& draw)
{
    const Bounds r = mState.xf.Apply(local);
    const auto clip = Intersect(r, mState.clip ? *mState.clip : mTarget.area);
    if (!clip)
        return;
    const std::optional<Bounds> saved = mState.clip;
    mState.clip = clip;
    ApplyClip();
    draw();
    mState.clip = saved;
    ApplyClip();
}

void SdlRenderContext::WithMask(const std::string& maskPath, double cx, double cy, double sx, double sy,
                                const std::function<void()>& draw)
{
    // The plain file gives the mask's size; its "-HD" copy, where the screen uses one, gives
    // sharper edges over the same area.
    const TextureInfo* plain = mRes.File(maskPath);
    const TextureInfo* mask = plain ? mRes.Image(maskPath) : nullptr;
    if (!mask)
    {
        draw();
        return;
    }
    const Bounds maskLocal{cx - plain->width * sx / 2, cy - plain->height * sy / 2, plain->width * sx,
                           plain->height * sy};
    const Bounds maskRect = mState.xf.Apply(maskLocal);
    const auto visible = Intersect(maskRect, mState.clip ? *mState.clip : mTarget.area);
    if (!visible)
        return;
    // The offscreen target covers the visible part of the mask, aligned to device pixels.
    const double u = mTarget.unitPixels;
    const double l = std::floor(visible->left * u), t = std::floor(visible->top * u);
    const double r = std::ceil((visible->left + visible->width) * u);
    const double b = std::ceil((visible->top + visible->height) * u);
    const int pw = static_cast<int>(r - l), ph = static_cast<int>(b - t);
    SDL_Texture* target = pw > 0 && ph > 0 ? mRes.AcquireTarget(pw, ph) : nullptr;
    if (!target)
    {
        draw();
        return;
    }
    // A renderer without custom blending (the software one) multiplies by the mask itself.
    const bool blended = SDL_SetTextureBlendMode(mask->texture, MaskBlend()) == 0 &&
                         SDL_SetTextureBlendMode(target, PremultipliedBlend()) == 0;
    SDL_Texture* maskTarget = blended ? nullptr : mRes.AcquireTarget(pw, ph);
    if (!blended && !maskTarget)
    {
        mRes.ReleaseTarget(target);
        SDL_SetTextureBlendMode(mask->texture, SDL_BLENDMODE_BLEND);
        draw();
        return;
    }

    SDL_Texture* previous = SDL_GetRenderTarget(mRenderer);
    const Target savedTarget = mTarget;
    const State savedState = mState;
    SDL_SetRenderTarget(mRenderer, target);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 0);
    SDL_RenderClear(mRenderer);

    const Bounds origin{l / u, t / u, pw / u, ph / u}; // the target's area in outer coordinates
    mTarget.area = Bounds{0, 0, double(pw), double(ph)};
    mTarget.unitPixels = 1;
    mState.xf = Transform{mState.xf.sx * u, mState.xf.sy * u, (mState.xf.tx - origin.left) * u,
                          (mState.xf.ty - origin.top) * u};
    const Bounds innerMask = mState.xf.Apply(maskLocal);
    mState.clip = Intersect(innerMask, mTarget.area);
    ApplyClip();
    draw();

    mState.clip.reset();
    ApplyClip();
    SDL_SetTextureColorMod(mask->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(mask->texture, 255);
    const SDL_FRect md = ToFRect(innerMask);
    SDL_Texture* masked = nullptr;
    if (blended)
    {
        SDL_RenderCopyExF(mRenderer, mask->texture, nullptr, &md, 0, nullptr, FlipOf(mState.xf));
        SDL_SetTextureBlendMode(mask->texture, SDL_BLENDMODE_BLEND);
    }
    else
        masked = MultiplyByMask(maskTarget, mask->texture, md, FlipOf(mState.xf), pw, ph);

    SDL_SetRenderTarget(mRenderer, previous);
    mTarget = savedTarget;
    mState = savedState;
    ApplyClip();
    const SDL_FRect od = ToFRect(origin);
    SDL_RenderCopyF(mRenderer, blended ? target : masked, nullptr, &od);
    if (masked)
        SDL_DestroyTexture(masked);
    mRes.ReleaseTarget(target);
    if (maskTarget)
        mRes.ReleaseTarget(maskTarget);
}

SDL_Texture* SdlRenderContext::MultiplyByMask(SDL_Texture* maskTarget, SDL_Texture* mask,
                                              const SDL_FRect& maskRect, int flip, int w, int h)
{
    // The group as drawn (premultiplied: drawn with blending onto transparent black) and the
    // mask as it lies over it, both read back; the product goes into a texture of its own
    // in plain alpha, the form the software renderer blends.
    std::vector<Uint32> pixels(static_cast<size_t>(w) * h), alpha(static_cast<size_t>(w) * h);
    const bool read =
        SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
    SDL_SetRenderTarget(mRenderer, maskTarget);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 0);
    SDL_RenderClear(mRenderer);
    SDL_SetTextureBlendMode(mask, SDL_BLENDMODE_NONE);
    SDL_RenderCopyExF(mRenderer, mask, nullptr, &maskRect, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureBlendMode(mask, SDL_BLENDMODE_BLEND);
    if (!read || SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, alpha.data(), w * 4) != 0)
        return nullptr;
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const Uint32 p = pixels[i];
        const Uint32 m = alpha[i] >> 24;
        const Uint32 a = ((p >> 24) * m + 127) / 255;
        if (a == 0)
        {
            pixels[i] = 0;
            continue;
        }
        // Premultiplied colour times the mask, divided by the new alpha: the mask cancels.
        const Uint32 pa = p >> 24;
        auto plainChannel = [&](int shift)
        { return std::min<Uint32>(255, (((p >> shift) & 0xff) * 255 + pa / 2) / pa); };
        pixels[i] = (a << 24) | (plainChannel(16) << 16) | (plainChannel(8) << 8) | plainChannel(0);
    }
    SDL_Texture* out = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!out)
        return nullptr;
    SDL_UpdateTexture(out, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    return out;
}
} // namespace engine
