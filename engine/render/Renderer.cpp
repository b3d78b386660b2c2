#include "engine/render/Renderer.h"

#include "engine/display/DamageRegion.h"
#include "engine/display/Stage.h"
#include "engine/platform/EngineConfig.h"
#include "engine/platform/WindowSurface.h"
#include "engine/render/RenderResources.h"
#include "engine/render/SdlRenderContext.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iostream>
#include <set>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine
{
namespace
{
// Writes a PNG and reports a failure at any step. The data reaches the file only when the
// stream is flushed at its close, so a full disk shows there, not at the writes.
bool SavePng(SDL_Surface* shot, const std::filesystem::path& file)
{
    SDL_RWops* out = SDL_RWFromFile(file.string().c_str(), "wb");
    if (!out)
        return false;
    const bool written = IMG_SavePNG_RW(shot, out, 0) == 0;
    const bool closed = SDL_RWclose(out) == 0;
    return written && closed;
}

// A failure of an SDL call, with SDL's own account of it.
Error SdlError(const std::string& what)
{
    return Error{what + ": " + SDL_GetError()};
}

#if defined(__linux__)
int CollectLibrary(struct dl_phdr_info* info, size_t, void* out)
{
    if (info->dlpi_name && *info->dlpi_name)
        static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
    return 0;
}

std::set<std::string> LoadedLibraries()
{
    std::set<std::string> names;
    dl_iterate_phdr(CollectLibrary, &names);
    return names;
}

// Keeps the libraries that creating a renderer loaded (the OpenGL driver) loaded for the
// rest of the process. Otherwise every renderer's end unloads the driver and the next one
// loads it again (a tenth of a second each time: tests make one renderer per engine), and
// the driver's state, lost with its globals, shows up in leak checks.
void PinLibrariesLoadedSince(const std::set<std::string>& before)
{
    for (const std::string& name : LoadedLibraries())
        if (!before.count(name))
            dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
std::set<std::string> LoadedLibraries()
{
    return {};
}
void PinLibrariesLoadedSince(const std::set<std::string>&) {}
#endif

// The software rasteriser (Mesa's, where there is no GPU) allocates its per-frame bins and
// frees them after each frame; the C library would hand that memory back to the system at
// once and fault it in again, page by page, in the next frame (a fifth of a frame's time).
// Freed memory is kept for reuse instead; the peak stays what it is.
void KeepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    static const bool once = [] { return mallopt(M_TRIM_THRESHOLD, 256 << 20) == 1; }();
    (void)once;
#endif
}

// The stage's top group holds the scene layer and the overlay; drawing it draws both.
DisplayObject& TopOf(Stage& stage)
{
    return *stage.Root().Parent();
}

// Rounds a rectangle outwards to whole units, a unit more on each side (edges are smoothed
// over about a pixel), and clips it to `limit`.
SDL_Rect Outward(const Bounds& b, const Bounds& limit)
{
    const Bounds c = IntersectionOf(Bounds{std::floor(b.left) - 1, std::floor(b.top) - 1,
                                           std::ceil(b.left + b.width) - std::floor(b.left) + 2,
                                           std::ceil(b.top + b.height) - std::floor(b.top) + 2},
                                    limit);
    return SDL_Rect{int(c.left), int(c.top), int(c.width), int(c.height)};
}

Bounds ToBounds(const SDL_Rect& r)
{
    return Bounds{double(r.x), double(r.y), double(r.w), double(r.h)};
}

class SdlRenderer : public Renderer
{
  public:
    SdlRenderer(const ContentArea& content, int screenW, int screenH)
        : mContent(content), mScreenW(screenW), mScreenH(screenH)
    {
    }

    ~SdlRenderer() override
    {
        if (mWatching)
            SDL_DelEventWatch(&SdlRenderer::WatchEvent, this);
        mResources.reset();
        if (mScreenTarget)
            SDL_DestroyTexture(mScreenTarget);
        if (mRenderer)
            SDL_DestroyRenderer(mRenderer);
        if (mWindow)
            SDL_DestroyWindow(mWindow);
        if (mSurface)
            SDL_FreeSurface(mSurface);
        if (mOwnsVideo)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Status InitVideo()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return SdlError("cannot start SDL video");
        mOwnsVideo = true;
        return {};
    }

    bool InitImage()
    {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        return true;
    }

    void Adopt(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* surface)
    {
        mWindow = window;
        mRenderer = renderer;
        mSurface = surface;
        mResources = std::make_unique<RenderResources>(renderer);
        SDL_AddEventWatch(&SdlRenderer::WatchEvent, this);
        mWatching = true;
    }

    // An offscreen renderer has no one to present to: its frames go into the kept screen
    // target (the one screenshots read), which stays bound so the frame can be read back.
    void SetOffscreen() { mOffscreen = true; }

    // The window draws onto its own surface, which keeps its pixels between frames, and
    // sends only the changed rectangles to the display.
    void SetPresentsRectangles() { mPresentsRectangles = true; }
    // The window is drawn with the GPU onto a back buffer that keeps its pixels between
    // presents (the browser's preserved drawing buffer): frames draw only what changed.
    void SetKeepsPixels() { mKeepsPixels = true; }

    FrameReport DrawFrame(Stage& stage, bool whole) override
    {
        FrameReport report;
        if (!mRenderer)
            return report;
        RecoverFromLostDevice();
        // Without a target offscreen the frame is only missed; screenshots report why.
        if (mOffscreen && !EnsureScreenTarget())
            return report;
        // Collected every frame, also a whole one, so that the next frame starts from here.
        DamageRegion damage;
        DisplayObject::CollectDamage(TopOf(stage), damage);
        const Bounds content{0, 0, double(mContent.width), double(mContent.height)};
        // A renderer that cannot keep its pixels draws every frame whole.
        report.whole = whole || mPixelsLost || (!mOffscreen && !mPresentsRectangles && !mKeepsPixels);
        if (report.whole && (whole || mPixelsLost))
            damage.AddAll(content);
        report.areas = damage.Rects(content);
        if (report.areas.empty())
            return report;
        report.drawn = true;
        mPixelsLost = false;
        if (report.whole)
            report.areas.assign(1, content);

        if (mOffscreen)
        {
            SDL_SetRenderTarget(mRenderer, mScreenTarget);
            const SdlRenderContext::Target t = ScreenTarget();
            if (report.whole)
                DrawWhole(stage, t);
            else
                for (Bounds& area : report.areas)
                    area = DrawArea(stage, t, t.base.Apply(area), t.base);
            SDL_RenderFlush(mRenderer);
            mResources->EndFrame();
            return report;
        }

        SDL_SetRenderTarget(mRenderer, nullptr);
        SDL_RenderSetLogicalSize(mRenderer, mContent.width, mContent.height);
        // With a logical size SDL draws in content units and scales them to the window; the
        // letterbox scale is what one content unit costs in pixels.
        float sx = 1, sy = 1;
        SDL_RenderGetScale(mRenderer, &sx, &sy);
        SdlRenderContext::Target target;
        target.unitPixels = std::max(1e-3f, std::min(sx, sy));
        target.textScale = target.unitPixels;
        target.area = content;
        if (report.whole)
        {
            DrawWhole(stage, target);
            if (mPresentsRectangles)
            {
                SDL_RenderFlush(mRenderer);
                SDL_UpdateWindowSurface(mWindow);
            }
            else
                SDL_RenderPresent(mRenderer);
            mResources->EndFrame();
            return report;
        }

        // Content units to window pixels: the letterbox as SDL lays it out, give or take the
        // pixel that the rounding of its offset may move.
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(mRenderer, &ow, &oh);
        const double s = target.unitPixels;
        const Transform toPixels{s, s, std::floor((ow - std::floor(mContent.width * s)) / 2),
                                 std::floor((oh - std::floor(mContent.height * s)) / 2)};
        const Transform toContent{1 / s, 1 / s, -toPixels.tx / s, -toPixels.ty / s};
        const Bounds window{0, 0, double(ow), double(oh)};
        std::vector<SDL_Rect> presented;
        for (Bounds& area : report.areas)
        {
            // Whole pixels first, then the whole content units that cover them.
            const Bounds pixels = ToBounds(Outward(toPixels.Apply(area), window));
            area = DrawArea(stage, target, toContent.Apply(pixels), Transform{});
            presented.push_back(Outward(toPixels.Apply(area), window));
        }
        SDL_RenderFlush(mRenderer);
        if (mPresentsRectangles)
            SDL_UpdateWindowSurfaceRects(mWindow, presented.data(), static_cast<int>(presented.size()));
        else
            SDL_RenderPresent(mRenderer); // the whole back buffer, kept outside the areas
        mResources->EndFrame();
        return report;
    }

    Status Screenshot(Stage& stage, const std::filesystem::path& file) override
    {
        if (!mRenderer)
            return Error{"no renderer"};
        RecoverFromLostDevice();
        SDL_Texture* previous = SDL_GetRenderTarget(mRenderer);
        if (Status drawn = DrawScreen(stage); !drawn)
            return drawn;

        const int w = mScreenW, h = mScreenH;
        Status written;
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!shot ||
            SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0)
            written = SdlError("cannot read the frame back");
        else if (!SavePng(shot, file))
            written = Error{"cannot write " + file.string() + ": " + IMG_GetError()};
        if (shot)
            SDL_FreeSurface(shot);
        if (!mOffscreen)
            SDL_SetRenderTarget(mRenderer, previous);
        mResources->EndFrame();
        return written;
    }

    SDL_Window* Window() const override { return mWindow; }
    SDL_Renderer* Sdl() const override { return mRenderer; }

  private:
    // A lost device (a driver reset, a display change on some systems) takes every texture
    // with it. Lost render-target contents alone need nothing: every target is cleared and
    // drawn again before use, and the cached textures are static ones, which survive.
    static int SDLCALL WatchEvent(void* self, SDL_Event* event)
    {
        if (event->type == SDL_RENDER_DEVICE_RESET)
            static_cast<SdlRenderer*>(self)->mDeviceLost = true;
        return 0;
    }

    void RecoverFromLostDevice()
    {
        if (!mDeviceLost.exchange(false))
            return;
        mResources->Reset();
        if (mScreenTarget)
            SDL_DestroyTexture(mScreenTarget);
        mScreenTarget = nullptr;
        mPixelsLost = true;
    }

    // The screen-sized target offscreen frames and screenshots draw into, made once and kept.
    Status EnsureScreenTarget()
    {
        if (mScreenTarget)
            return {};
        mScreenTarget = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          mScreenW, mScreenH);
        if (!mScreenTarget)
            return SdlError("cannot make a screenshot target");
        mPixelsLost = true;
        return {};
    }

    // The letterbox: the content area scaled uniformly to fit the screen, centred.
    SdlRenderContext::Target ScreenTarget() const
    {
        const int w = mScreenW, h = mScreenH;
        const double s = std::min(double(w) / mContent.width, double(h) / mContent.height);
        SdlRenderContext::Target t;
        t.base = Transform{s, s, std::round((w - mContent.width * s) / 2),
                           std::round((h - mContent.height * s) / 2)};
        t.unitPixels = 1;
        t.textScale = s;
        t.area = Bounds{0, 0, double(w), double(h)};
        return t;
    }

    // Draws the stage into the screen-sized target and leaves it bound.
    Status DrawScreen(Stage& stage)
    {
        if (Status target = EnsureScreenTarget(); !target)
            return target;
        SDL_SetRenderTarget(mRenderer, mScreenTarget);
        DrawWhole(stage, ScreenTarget());
        return {};
    }

    void DrawWhole(Stage& stage, const SdlRenderContext::Target& target)
    {
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        SDL_RenderClear(mRenderer);
        Draw(stage, target);
    }

    // Clears `area` (target coordinates, rounded outwards to whole units) and draws the stage
    // clipped to it; returns the area drawn in content units (`toTarget` maps them to target
    // coordinates).
    Bounds DrawArea(Stage& stage, const SdlRenderContext::Target& target, const Bounds& area,
                    const Transform& toTarget)
    {
        const SDL_Rect rect = Outward(area, target.area);
        SDL_RenderSetClipRect(mRenderer, &rect);
        SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
        SDL_RenderFillRect(mRenderer, &rect);
        SdlRenderContext::Target clipped = target;
        clipped.clip = ToBounds(rect);
        Draw(stage, clipped);
        const Transform back{1 / toTarget.sx, 1 / toTarget.sy, -toTarget.tx / toTarget.sx,
                             -toTarget.ty / toTarget.sy};
        return back.Apply(ToBounds(rect));
    }

    void Draw(Stage& stage, const SdlRenderContext::Target& target)
    {
        SdlRenderContext ctx(mRenderer, *mResources, stage.GetFontCache(), target);
        ctx.DrawChild(TopOf(stage));
        SDL_RenderSetClipRect(mRenderer, nullptr);
    }

    ContentArea mContent;
    int mScreenW, mScreenH;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Surface* mSurface = nullptr;
    bool mOwnsVideo = false;
    bool mOffscreen = false;
    bool mPresentsRectangles = false;
    bool mKeepsPixels = false;
    bool mPixelsLost = true; // nothing drawn yet, or the kept pixels are gone
    SDL_Texture* mScreenTarget = nullptr;
    std::unique_ptr<RenderResources> mResources;
    bool mWatching = false;
    std::atomic<bool> mDeviceLost{false}; // set by the event watch, which may run on any thread
};
} // namespace

Result<std::unique_ptr<Renderer>> Renderer::CreateOffscreen(const EngineConfig& config,
                                                            const ContentArea& content, Backend backend)
{
    // Headless there is no display: the offscreen driver renders with OpenGL where the
    // machine offers it. An already running video subsystem (the window build) is used as
    // it is, with a hidden window.
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    KeepFreedMemoryForReuse();
    const std::set<std::string> before = LoadedLibraries();
    auto r = std::make_unique<SdlRenderer>(content, config.screenWidth, config.screenHeight);
    if (Status video = r->InitVideo(); !video)
        return Error{video.Message()};
    r->InitImage();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Naming a driver turns SDL's batching of draw calls off unless it is asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* window = backend == Backend::Software
                             ? nullptr
                             : SDL_CreateWindow("offscreen", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                                config.screenWidth, config.screenHeight,
                                                SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = nullptr;
    if (window)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
    if (renderer)
    {
        PinLibrariesLoadedSince(before);
        r->Adopt(window, renderer, nullptr);
        r->SetOffscreen();
        return std::unique_ptr<Renderer>(std::move(r));
    }
    if (window)
        SDL_DestroyWindow(window);
    // No OpenGL: draw in software onto a plain surface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, config.screenWidth, config.screenHeight, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (surface)
        renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer)
    {
        Error error = SdlError("cannot create an offscreen renderer");
        if (surface)
            SDL_FreeSurface(surface);
        return error;
    }
    r->Adopt(nullptr, renderer, surface);
    r->SetOffscreen();
    return std::unique_ptr<Renderer>(std::move(r));
}

Result<std::unique_ptr<Renderer>> Renderer::CreateWindowed(const EngineConfig& config,
                                                           const ContentArea& content)
{
    KeepFreedMemoryForReuse();
    const std::set<std::string> before = LoadedLibraries();
    auto r = std::make_unique<SdlRenderer>(content, config.screenWidth, config.screenHeight);
    if (Status video = r->InitVideo(); !video)
        return Error{video.Message()};
    r->InitImage();
    // Fit the portrait screen into about 90% of the desktop's usable area.
    double w = config.screenWidth, h = config.screenHeight;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
    {
        const double k = std::min({1.0, 0.9 * usable.w / w, 0.9 * usable.h / h});
        w *= k;
        h *= k;
    }
    // High-DPI: on a dense screen (a phone's browser, a scaled desktop) the drawable has the
    // screen's own pixels rather than the window's points; the logical size maps both.
    // Where the platform says so (WindowDrawsInSoftware: the desktop), the window is drawn in
    // software onto its own surface. A frame draws only what changed
    // and sends only those rectangles to the display, which costs less than an OpenGL frame
    // even with a graphics card, and leaves the OpenGL driver (with a software rasteriser,
    // the larger part of the program's memory) unloaded. The surface must be the window
    // system's own: SDL would otherwise make it a texture of an OpenGL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool keepsPixels = !WindowDrawsInSoftware() && KeepWindowPixels();
    SDL_Window* window =
        SDL_CreateWindow(config.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))),
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window)
        return SdlError("cannot open the window");
    SDL_Renderer* renderer =
        WindowDrawsInSoftware()
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE)
            : nullptr;
    bool software = renderer != nullptr;
    if (!renderer)
    {
        // Presents wait for the display's refresh where the renderer can. A hint rather than
        // a flag, so a driver without it still serves.
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        SDL_ResetHint(SDL_HINT_RENDER_VSYNC);
    }
    if (!renderer && !WindowDrawsInSoftware())
    {
        // The GPU cannot draw here (a browser without WebGL, a blocked driver): the window is
        // drawn in software after all, on a surface at its own pixels.
        std::cerr << "No accelerated drawing (" << SDL_GetError() << "): the window is drawn in software\n";
        SDL_DestroyWindow(window);
        window = SDL_CreateWindow(config.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))),
                                  SDL_WINDOW_RESIZABLE |
                                      (SoftwareSurfaceAtDevicePixels() ? SDL_WINDOW_ALLOW_HIGHDPI : 0));
        if (!window)
            return SdlError("cannot open the window");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        software = renderer != nullptr;
    }
    if (!renderer)
    {
        Error error = SdlError("cannot create a renderer for the window");
        SDL_DestroyWindow(window);
        return error;
    }
    // The logical size also makes SDL report mouse positions in content units.
    SDL_RenderSetLogicalSize(renderer, content.width, content.height);
    PinLibrariesLoadedSince(before);
    r->Adopt(window, renderer, nullptr);
    if (software)
        r->SetPresentsRectangles();
    else if (keepsPixels)
        r->SetKeepsPixels();
    return std::unique_ptr<Renderer>(std::move(r));
}
} // namespace engine
