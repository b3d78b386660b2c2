#pragma once

#include "engine/core/ContentArea.h"
#include "engine/core/Geometry.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;

namespace engine
{
struct EngineConfig;
class Stage;

// What one frame drew.
struct FrameReport
{
    bool drawn = false;
    // The content areas drawn again, each cleared and drawn clipped to itself (content units;
    // the whole content area on a full frame).
    std::vector<Bounds> areas;
    // Whether the frame drew the whole target (the first one, or after its pixels were lost).
    bool whole = false;
};

// Draws the display tree with SDL_Renderer in content units (SDL_RenderSetLogicalSize gives
// the letterbox). Textures, text and masks are cached per renderer. In the window there is
// one renderer for the window, drawing in software onto the window's surface; headless a
// renderer is made on the offscreen video driver when the first screenshot is asked for.
class Renderer
{
  public:
    enum class Backend
    {
        Automatic, // OpenGL where the machine offers it, else software
        Software,
    };

    virtual ~Renderer() = default;
    static Result<std::unique_ptr<Renderer>> CreateWindowed(const EngineConfig& config,
                                                            const ContentArea& content);
    static Result<std::unique_ptr<Renderer>> CreateOffscreen(const EngineConfig& config,
                                                             const ContentArea& content,
                                                             Backend backend = Backend::Automatic);

    // Draws what changed since the last frame (the stage's damage) over the pixels kept from
    // it, and presents those areas (window). Nothing changed: draws and presents nothing.
    // `whole` draws everything (the window's pixels were lost).
    virtual FrameReport DrawFrame(Stage& stage, bool whole = false) = 0;
    // Draws the stage into a target of the screen's pixel size and writes it as a PNG.
    virtual Status Screenshot(Stage& stage, const std::filesystem::path& file) = 0;
    virtual SDL_Window* Window() const = 0;
    // The SDL renderer drawn with (for tests that look at the kept pixels).
    virtual SDL_Renderer* Sdl() const = 0;
};
} // namespace engine
