#include "engine/render/RoundedRectCache.h"

#include "engine/display/DisplayTestSupport.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::test
{
namespace
{
using Cache = RoundedRectCache;

// Where texel coordinate `t` of an axis falls on the device, following its pieces.
double DeviceOf(const Cache::Axis& ax, double t)
{
    for (int i = 0; i + 1 < ax.cuts; ++i)
        if (t <= ax.tex[i + 1] || i + 2 == ax.cuts)
        {
            const double k = double(ax.dst[i + 1] - ax.dst[i]) / (ax.tex[i + 1] - ax.tex[i]);
            return ax.dst[i] + (t - ax.tex[i]) * k;
        }
    return 0;
}

TEST(RoundedRectCacheLayout, PiecesMeetAndTheEdgesLandWhereTheShapeIs)
{
    struct Case
    {
        double a, b, radius, stroke;
        bool sliced;
    };
    const Case cases[] = {
        {40.3, 616.7, 9.6, 1.6, true}, // a wide plate
        {0, 32, 9.6, 1.6, true},       // just long enough for pieces
        {10.5, 30.5, 10, 0, false},    // a pill's short side
        {5.9, 6.2, 0, 0, false},       // thinner than a pixel
        {-20.2, 300.6, 0, 8, true},    // square corners, a thick border, off the left
        {100, 160, 40, 2, false},      // the arc takes most of it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        const Cache::Axis ax = Cache::LayOut(c.a, c.b, c.radius, c.stroke);
        EXPECT_EQ(ax.cuts == Cache::SLICED_CUTS, c.sliced);
        EXPECT_EQ(ax.tex[0], 0);
        EXPECT_EQ(ax.tex[ax.cuts - 1], ax.texels);
        EXPECT_EQ(ax.dst[0], ax.origin);
        for (int i = 0; i + 1 < ax.cuts; ++i)
        {
            EXPECT_LE(ax.dst[i], ax.dst[i + 1]);
            // Every piece but the stretched middle is drawn texel for pixel.
            if (!(c.sliced && i == 2))
            {
                EXPECT_EQ(ax.dst[i + 1] - ax.dst[i], ax.tex[i + 1] - ax.tex[i]) << i;
            }
        }
        if (c.sliced)
        {
            EXPECT_EQ(ax.tex[3] - ax.tex[2], 1);
        }
        // Both edges, with their feather, on the device within an eighth of a pixel.
        EXPECT_NEAR(DeviceOf(ax, ax.edgeA), c.a, 1.0 / 16 + 1e-9);
        EXPECT_NEAR(DeviceOf(ax, ax.edgeB), c.b, 1.0 / 16 + 1e-9);
        EXPECT_GE(ax.edgeA, 0.5);
        EXPECT_LE(ax.edgeB + 0.5, ax.texels);
    }
}

// A software renderer on a plain surface: the cache's bookkeeping needs no GPU.
class RoundedRectCacheTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(mSurface, nullptr);
        mRenderer = SDL_CreateSoftwareRenderer(mSurface);
        ASSERT_NE(mRenderer, nullptr);
    }
    void TearDown() override
    {
        SDL_DestroyRenderer(mRenderer);
        SDL_FreeSurface(mSurface);
    }
    static RoundedRectShape Plate(double width, Color fill)
    {
        RoundedRectShape s;
        s.left = 10.25;
        s.top = 20.5;
        s.right = s.left + width;
        s.bottom = s.top + 32;
        s.rx = s.ry = 9.6;
        s.strokeWidth = 1.6;
        s.fill = fill;
        s.stroke = Color{255, 255, 255, 255};
        return s;
    }
    SDL_Surface* mSurface = nullptr;
    SDL_Renderer* mRenderer = nullptr;
};

TEST_F(RoundedRectCacheTest, ALookIsPaintedOnceAndSharedBySizesAndFrames)
{
    Cache cache(mRenderer);
    for (int frame = 0; frame < 3; ++frame)
    {
        // Where an edge falls inside its pixel is part of a look: these all end a quarter in.
        for (double w : {100.0, 250.0, 377.0})
            ASSERT_TRUE(cache.Draw(Plate(w, Color{40, 120, 200, 255}), Color{}, 1));
        cache.EndFrame();
    }
    EXPECT_EQ(cache.Made(), 1u);
    // Another colour or another corner is another look; tint and alpha are not.
    ASSERT_TRUE(cache.Draw(Plate(100, Color{41, 120, 200, 255}), Color{}, 1));
    ASSERT_TRUE(cache.Draw(Plate(100, Color{40, 120, 200, 255}), Color{255, 0, 0, 100}, 1));
    RoundedRectShape round = Plate(100, Color{40, 120, 200, 255});
    round.rx = round.ry = 12;
    ASSERT_TRUE(cache.Draw(round, Color{}, 1));
    EXPECT_EQ(cache.Made(), 3u);
    EXPECT_EQ(cache.Count(), 3u);

    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    EXPECT_EQ(cache.Bytes(), 0u);
    ASSERT_TRUE(cache.Draw(Plate(100, Color{40, 120, 200, 255}), Color{}, 1));
    EXPECT_EQ(cache.Made(), 4u);
}

TEST_F(RoundedRectCacheTest, TheBudgetEvictsTheLeastRecentlyUsedButNotTheFrameBeingDrawn)
{
    Cache probe(mRenderer);
    ASSERT_TRUE(probe.Draw(Plate(100, Color{0, 0, 0, 255}), Color{}, 1));
    const size_t one = probe.Bytes();
    Cache cache(mRenderer, 3 * one);
    auto look = [&](int i) { return Plate(100, Color{i, 0, 0, 255}); };
    // Five looks in one frame: all kept while it is drawn, over the budget.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(cache.Draw(look(i), Color{}, 1));
    EXPECT_EQ(cache.Count(), 5u);
    cache.EndFrame();
    // The next frame uses look 4 again, then a new one: the oldest unused go.
    ASSERT_TRUE(cache.Draw(look(4), Color{}, 1));
    ASSERT_TRUE(cache.Draw(look(5), Color{}, 1));
    EXPECT_LE(cache.Bytes(), 3 * one);
    const uint64_t made = cache.Made();
    ASSERT_TRUE(cache.Draw(look(4), Color{}, 1));
    ASSERT_TRUE(cache.Draw(look(5), Color{}, 1));
    EXPECT_EQ(cache.Made(), made);
    ASSERT_TRUE(cache.Draw(look(0), Color{}, 1));
    EXPECT_EQ(cache.Made(), made + 1);
}

TEST_F(RoundedRectCacheTest, ShapesTooLargeForATextureAreLeftToTheCaller)
{
    Cache cache(mRenderer);
    RoundedRectShape huge = Plate(5000, Color{0, 0, 255, 255});
    huge.bottom = huge.top + 5000;
    huge.rx = huge.ry = 2500; // a circle: nothing of it is uniform
    EXPECT_FALSE(cache.Draw(huge, Color{}, 1));
    EXPECT_EQ(cache.Count(), 0u);
    // Nothing to draw is drawn, and needs no texture.
    RoundedRectShape clear = Plate(100, Color{0, 0, 255, 0});
    clear.strokeWidth = 0;
    EXPECT_TRUE(cache.Draw(clear, Color{}, 1));
    EXPECT_TRUE(cache.Draw(Plate(100, Color{0, 0, 255, 255}), Color{255, 255, 255, 0}, 1));
    EXPECT_EQ(cache.Count(), 0u);
}

// Drawn through the whole renderer, pieces and all, the shapes look as if painted whole at
// their place on the screen, over black.
class RoundedRectPiecesTest : public DisplayTest
{
};

TEST_F(RoundedRectPiecesTest, PiecedShapesMatchTheShapePaintedWhole)
{
    MakeEngine(400, 600); // half a pixel per content unit
    struct Case
    {
        double x, y, w, h, radius, stroke;
        Color fill, stroke_;
    };
    const Color white{255, 255, 255, 255}, red{255, 0, 0, 255};
    const Case cases[] = {
        {400.7, 101, 577, 65, 19, 3, Color{40, 120, 200, 255}, white}, // a plate, off the pixel grid
        {100, 300, 80, 80, 40, 0, red, red},                           // a circle
        {301, 301.5, 300, 41, 100, 4, Color{0, 0, 0, 0}, white},       // a pill, border only
        {600, 500, 120, 200, 6, 30, white, red},                       // a border thicker than the corner
        {200, 520, 151.3, 121.7, 0, 0, Color{0, 255, 0, 128}, red},    // square, half transparent
    };
    for (const Case& c : cases)
    {
        RoundedRect* r = Root().New<RoundedRect>(c.w, c.h, c.radius);
        r->SetPosition(c.x, c.y);
        r->SetFillColor(c.fill.r, c.fill.g, c.fill.b, c.fill.a);
        r->SetStrokeColor(c.stroke_.r, c.stroke_.g, c.stroke_.b);
        r->SetStrokeWidth(c.stroke);
    }
    const auto file = AssetDir() / "shot.png";
    ASSERT_TRUE(Eng().Screenshot(file));
    Picture p(file);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
        // Device pixels of the shape and a margin around it.
        const double l = (c.x - c.w / 2) / 2, t = (c.y - c.h / 2) / 2;
        const int x0 = int(std::floor(l)) - 2, y0 = int(std::floor(t)) - 2;
        const int w = int(std::ceil(c.w / 2)) + 5, h = int(std::ceil(c.h / 2)) + 5;
        std::vector<uint32_t> whole;
        Cache::Paint(w, h, l - x0, t - y0, l - x0 + c.w / 2, t - y0 + c.h / 2, c.radius / 2, c.radius / 2,
                     c.stroke / 2, c.fill, c.stroke_, whole);
        int worst = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
            {
                const uint32_t v = whole[size_t(j) * w + i];
                const double a = (v >> 24) / 255.0;
                const Color want{int(std::lround((v >> 16 & 255) * a)), int(std::lround((v >> 8 & 255) * a)),
                                 int(std::lround((v & 255) * a)), 255};
                const Color got = p.At(x0 + i, y0 + j);
                worst = std::max(
                    {worst, std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
            }
        // Edges are placed to an eighth of a pixel: an edge pixel may differ by that much
        // of its contrast; a misplaced piece would differ by all of it.
        EXPECT_LE(worst, 40);
    }
}
} // namespace
} // namespace engine::test
