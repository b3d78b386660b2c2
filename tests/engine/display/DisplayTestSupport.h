/*
 * Gives display tests an engine to draw in, images to draw and ways to check the result. The
 * fixture makes a temporary folder, starts an engine on it and publishes that engine through
 * SetCurrent, so engine and current pointer have to be replaced and cleared together. Tests write
 * PNGs into the asset folder, send touches that each run one frame, and can load a PNG back to
 * compare its pixels within a tolerance.
 */
#pragma once

#include "engine/system/Engine.h"
#include "support/TestEngine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine::test
{
// A fresh headless engine per test, with its own asset and documents folders in a temporary
// directory, so tests can write the small images they draw.
class DisplayTest : public ::testing::Test
{
  protected:
    static constexpr const char* FONT_FILE =
        "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf";

    void SetUp() override
    {
        // Both folders exist before the engine starts, because its config points at them.
        std::filesystem::create_directories(Dir() / "assets");
        std::filesystem::create_directories(Dir() / "docs");
        MakeEngine(640, 1136);
    }

    void TearDown() override
    {
        mEngine.reset();
        SetCurrent(nullptr);
    }

    // Also called in the middle of a test to swap engines. The old engine is destroyed before the
    // new one is created, so the two never overlap; on the first call there is nothing to destroy.
    // Pointers into the old engine's tree must not be used afterwards.
    void MakeEngine(int screenW, int screenH)
    {
        mEngine.reset();
        SetCurrent(nullptr);
        EngineConfig cfg;
        cfg.headless = true;
        cfg.screenWidth = screenW;
        cfg.screenHeight = screenH;
        cfg.assetDir = AssetDir();
        cfg.documentsDir = Dir() / "docs";
        mEngine = Engine::Create(cfg).Value();
        SetCurrent(mEngine.get());
        // Registered again for each engine, since the fonts are reached through the engine and go
        // with it.
        mEngine->GetFonts().Register("Test", FONT_FILE);
    }

    Engine& Eng() { return *mEngine; }
    Group& Root() { return mEngine->Root(); }
    const std::filesystem::path& Dir() const { return mDir.Path(); }
    std::filesystem::path AssetDir() const { return Dir() / "assets"; }

    // Writes an RGBA PNG into the asset folder; `pixel` gives each pixel's colour.
    void WritePng(const std::string& relative, int w, int h, const std::function<Color(int x, int y)>& pixel)
    {
        const std::filesystem::path file = AssetDir() / relative;
        // Lets a name carry subfolders: "images/a.png" creates assets/images first.
        std::filesystem::create_directories(file.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const Color c = pixel(x, y);
                // Rows are pitch bytes apart, which may be more than w * 4. With a pitch of 16,
                // pixel (2, 1) starts at byte 1 * 16 + 2 * 4 = 24.
                Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = Uint8(c.r);
                p[1] = Uint8(c.g);
                p[2] = Uint8(c.b);
                p[3] = Uint8(c.a);
            }
        ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void WriteSolidPng(const std::string& relative, int w, int h, Color c)
    {
        WritePng(relative, w, h, [c](int, int) { return c; });
    }

    // One touch phase, dispatched by the next frame.
    void Touch(Phase phase, double x, double y, int id = 1)
    {
        mEngine->QueueTouch(phase, x, y, id);
        mEngine->Advance(testsupport::FRAME_MS);
    }
    // Takes two frames, one per phase, with the same default id so that both belong to one touch.
    void Tap(double x, double y)
    {
        Touch(Phase::Began, x, y);
        Touch(Phase::Ended, x, y);
    }

  private:
    // Declared before the engine, so it is destroyed after it and the folders outlast their user.
    testsupport::TempDir mDir{"quillo-display"};
    std::unique_ptr<Engine> mEngine;
};

// Reads a PNG back for pixel checks.
class Picture
{
  public:
    // Converts to RGBA32 whatever format the file had, so At can rely on four bytes in r, g, b, a
    // order. If loading or converting fails the surface stays null: check Ok before asking for a
    // size or a pixel.
    explicit Picture(const std::filesystem::path& file)
    {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (loaded)
        {
            mSurface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture()
    {
        if (mSurface)
            SDL_FreeSurface(mSurface);
    }
    // The destructor frees the surface, so a copy would free it twice.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool Ok() const { return mSurface != nullptr; }
    int Width() const { return mSurface->w; }
    int Height() const { return mSurface->h; }
    // x must lie in 0 to Width() - 1 and y in 0 to Height() - 1.
    Color At(int x, int y) const
    {
        const Uint8* p = static_cast<const Uint8*>(mSurface->pixels) + y * mSurface->pitch + x * 4;
        return Color{p[0], p[1], p[2], p[3]};
    }

  private:
    SDL_Surface* mSurface = nullptr;
};

// Compares each channel on its own and ignores alpha. The limit is inclusive: with 8, reds of 100
// and 108 are near, 100 and 109 are not.
inline bool Near(Color a, Color b, int tolerance = 8)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
} // namespace engine::test

namespace engine
{
// Found by argument lookup, so failure messages can print colours.
inline std::ostream& operator<<(std::ostream& os, const Color& c)
{
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}
} // namespace engine
