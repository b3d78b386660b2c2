#include "engine/platform/SdlInput.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

namespace
{
// A finger goes through SDL as the window system hands it over (fractions of the window),
// past the renderer's event watch, and comes out in content units where the renderer draws
// that point: on a window the content fits exactly and on one that letterboxes it, upright
// or turned.
TEST(SdlInputTest, FingersLandWhereTheLetterboxedContentIsDrawn)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    struct Case
    {
        int windowW, windowH;
    };
    // A turned phone, an upright one, a tablet, and a window of the content's own shape.
    const Case cases[] = {{844, 390}, {390, 844}, {768, 1024}, {400, 866}};
    constexpr int CONTENT_W = 800, CONTENT_H = 1732;
    const double points[][2] = {{400, 866}, {40, 60}, {760, 1700}, {200, 1200}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.windowW << "x" << c.windowH);
        SDL_Window* window = SDL_CreateWindow("fingers", 0, 0, c.windowW, c.windowH,
                                              SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // A software renderer would otherwise keep its pixels in a texture of a GL renderer,
        // which loads the system's GL driver (and its allocations that outlive the test).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_RenderSetLogicalSize(renderer, CONTENT_W, CONTENT_H);
        // The letterbox as drawn: the content scaled to fit, centred.
        const double scale = std::min(double(c.windowW) / CONTENT_W, double(c.windowH) / CONTENT_H);
        const double left = (c.windowW - CONTENT_W * scale) / 2, top = (c.windowH - CONTENT_H * scale) / 2;
        for (const auto& p : points)
        {
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            SDL_Event down{};
            down.type = SDL_FINGERDOWN;
            down.tfinger.fingerId = 7;
            down.tfinger.windowID = SDL_GetWindowID(window);
            down.tfinger.x = float((left + p[0] * scale) / c.windowW);
            down.tfinger.y = float((top + p[1] * scale) / c.windowH);
            ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
            SDL_Event got{};
            while (SDL_PollEvent(&got) && got.type != SDL_FINGERDOWN)
            {
            }
            ASSERT_EQ(got.type, SDL_FINGERDOWN);
            const auto [x, y] = engine::FingerToContent(window, renderer, got.tfinger.x, got.tfinger.y);
            // Within a window pixel of the point aimed at.
            EXPECT_NEAR(x, p[0], 1 / scale) << "x of (" << p[0] << ", " << p[1] << ")";
            EXPECT_NEAR(y, p[1], 1 / scale) << "y of (" << p[0] << ", " << p[1] << ")";
        }
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Without a renderer the window's own size is the measure.
TEST(SdlInputTest, FingersWithoutARendererAreFractionsOfTheWindow)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("fingers", 0, 0, 300, 500, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const auto [x, y] = engine::FingerToContent(window, nullptr, 0.5f, 0.25f);
    EXPECT_DOUBLE_EQ(x, 150);
    EXPECT_DOUBLE_EQ(y, 125);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
} // namespace
