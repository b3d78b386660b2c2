#pragma once

#include "engine/core/ContentArea.h"
#include "engine/core/Result.h"

#include <filesystem>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine
{
struct EngineConfig;
class Stage;

// Draws the display tree with SDL_Renderer in content units (SDL_RenderSetLogicalSize gives
// the letterbox). Textures, text and masks are cached per renderer. In the window there is
// one renderer for the window; headless a renderer is made on the offscreen video driver
// when the first screenshot is asked for.
class Renderer
{
public:
    virtual ~Renderer() = default;
    static Result<std::unique_ptr<Renderer>> CreateWindowed(const EngineConfig& config, const ContentArea& content);
    static Result<std::unique_ptr<Renderer>> CreateOffscreen(const EngineConfig& config, const ContentArea& content);

    // Clears, draws the stage and presents (window).
    virtual void DrawFrame(Stage& stage) = 0;
    // Draws the stage into a target of the screen's pixel size and writes it as a PNG.
    virtual Status Screenshot(Stage& stage, const std::filesystem::path& file) = 0;
    virtual SDL_Window* Window() const = 0;
};
} // namespace engine
