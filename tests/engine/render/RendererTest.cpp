/*
 * Scenes are drawn for real and single pixels are compared with colours worked out by hand. The
 * first fixture goes through the whole engine: a test builds objects under Root(), Shot() saves a
 * screenshot, and At() looks up content coordinates in it. The second draws the same kind of stage
 * with an offscreen Renderer of its own and reads the pixels that renderer keeps, so it can tell a
 * partial redraw from a whole one. Both start with 800 x 1200 content units on 400 x 600 pixels,
 * so one pixel spans two units.
 */
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/ImageSheet.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/render/Renderer.h"

#include "engine/display/DisplayTestSupport.h"

#include <fstream>

#include <SDL.h>

namespace engine::test
{
namespace
{
// Objects sit by their centre unless an anchor is set, so a 200 x 200 rectangle at 200, 200 covers
// 100..300; the ranges noted beside the objects below follow from that.
class RendererTest : public DisplayTest
{
  protected:
    // 400 x 600 pixels: an 800 x 1200 content area at half a pixel per unit.
    void SetUp() override
    {
        DisplayTest::SetUp();
        MakeEngine(400, 600);
    }
    // Content (x, y) in pixels of the 400 x 600 shot.
    static int Px(double content) { return static_cast<int>(content / 2); }
    // Sample points are given in content units and halved: 206, 506 reads pixel 103, 253. An odd
    // coordinate is rounded down.
    Color At(const Picture& p, double x, double y) { return p.At(Px(x), Px(y)); }
    std::unique_ptr<Picture> Shot()
    {
        const auto file = AssetDir() / "shot.png";
        const engine::Status shot = Eng().Screenshot(file);
        EXPECT_TRUE(shot) << shot.Message();
        auto p = std::make_unique<Picture>(file);
        EXPECT_TRUE(p->Ok());
        return p;
    }
};

TEST_F(RendererTest, DrawsRectanglesInContentUnitsTopMostLast)
{
    Rect* a = Root().New<Rect>(200, 200);
    a->SetFillColor(255, 0, 0);
    a->SetPosition(200, 200);
    Rect* b = Root().New<Rect>(200, 200);
    b->SetFillColor(0, 0, 255);
    b->SetPosition(300, 300);
    auto p = Shot();
    ASSERT_EQ(p->Width(), 400);
    ASSERT_EQ(p->Height(), 600);
    // In pixels a covers 50..150 and b 100..200. 60, 60 lies on a alone, 140, 140 on both, where
    // the later b wins, and 300, 500 on the empty black ground.
    EXPECT_TRUE(Near(p->At(60, 60), Color{255, 0, 0, 255})) << p->At(60, 60);
    EXPECT_TRUE(Near(p->At(140, 140), Color{0, 0, 255, 255})) << p->At(140, 140);
    EXPECT_TRUE(Near(p->At(300, 500), Color{0, 0, 0, 255})) << p->At(300, 500);
}

const Color BLACK{0, 0, 0, 255};
const Color RED{255, 0, 0, 255};
const Color GREEN{0, 255, 0, 255};
const Color BLUE{0, 0, 255, 255};

TEST_F(RendererTest, ImagesAreStretchedTintedAndFadedDownTheTree)
{
    WriteSolidPng("images/white.png", 4, 4, Color{255, 255, 255, 255});
    Group* g = Root().New<Group>();
    Image* img = g->New<Image>("images/white.png", 200, 200);
    img->SetPosition(200, 200);
    img->SetTint(255, 128, 0);
    Group* faded = Root().New<Group>();
    // Set on the group, not on the image: half of white over black comes to 128 in each channel.
    faded->SetAlpha(0.5);
    faded->New<Image>("images/white.png", 200, 200)->SetPosition(600, 200);
    Image* missing = Root().New<Image>("images/missing.png", 200, 200); // warns once, draws nothing
    missing->SetPosition(200, 600);
    auto p = Shot();
    EXPECT_TRUE(Near(At(*p, 200, 200), Color{255, 128, 0, 255})) << At(*p, 200, 200);
    EXPECT_TRUE(Near(At(*p, 600, 200), Color{128, 128, 128, 255})) << At(*p, 600, 200);
    EXPECT_TRUE(Near(At(*p, 200, 600), BLACK));
    EXPECT_TRUE(Near(At(*p, 320, 200), BLACK)); // just right of the 200-wide image
}

TEST_F(RendererTest, TheHdFileIsDrawnOnDenseScreensIncludingSheetFrames)
{
    WriteSolidPng("images/dot.png", 4, 4, RED);
    WriteSolidPng("images/dot-HD.png", 8, 8, GREEN);
    // A 2 x 1 unit sheet: left frame blue, right frame red; its -HD copy has the colours in
    // a 4 x 2 pixel file, so frames must be mapped by the pixel ratio.
    WritePng("sheet.png", 2, 1, [](int x, int) { return x == 0 ? BLUE : RED; });
    WritePng("sheet-HD.png", 4, 2, [](int x, int) { return x < 2 ? GREEN : BLUE; });
    // The grid holds two frames of 1 x 1 unit, numbered from 1, so frame 2 is the right one. In
    // the -HD file it starts at pixel 1 * 2 = 2, which is blue; taking x = 1 unscaled would show
    // green.
    auto sheet = std::make_shared<ImageSheet>("sheet.png", SheetInfo::Grid(1, 1, 2, 2, 1));
    for (bool dense : {false, true})
    {
        // Each pass builds its scene anew after MakeEngine, while the one ImageSheet serves both,
        // so the choice of file must follow the screen that is drawn.
        MakeEngine(dense ? 1040 : 400, dense ? 1560 : 600); // 1.3 or 0.5 px per unit
        Image* img = Root().New<Image>("images/dot.png", 200, 200);
        img->SetPosition(200, 200);
        Image* frame = Root().New<Image>(sheet, 2);
        frame->SetScale(200, 200);
        frame->SetPosition(600, 200);
        const auto file = AssetDir() / "shot.png";
        ASSERT_TRUE(Eng().Screenshot(file));
        Picture p(file);
        const double k = dense ? 1.3 : 0.5;
        const Color left = p.At(int(200 * k), int(200 * k));
        const Color right = p.At(int(600 * k), int(200 * k));
        EXPECT_TRUE(Near(left, dense ? GREEN : RED)) << dense << left;
        EXPECT_TRUE(Near(right, dense ? BLUE : RED)) << dense << right;
    }
}

TEST_F(RendererTest, ATrimmedFrameDrawsItsPixelsAtTheirOffsetInTheUncutFrame)
{
    WritePng("atlas.png", 64, 32, [](int x, int y) { return x < 26 && y < 26 ? GREEN : RED; });
    std::ofstream(AssetDir() / "atlas.json") << R"({"sheetContentWidth":64,"sheetContentHeight":32,"frames":[
        {"name":"Dot","x":0,"y":0,"width":26,"height":26,"sourceX":7,"sourceY":6,"sourceWidth":40,"sourceHeight":40}]})";
    auto info = SheetInfo::LoadFile("atlas.json");
    ASSERT_TRUE(info);
    auto sheet = std::make_shared<ImageSheet>("atlas.png", *info);
    Image* dot = Root().New<Image>(sheet, 1);
    dot->SetAnchor(0, 0);
    dot->SetPosition(200, 200);
    dot->SetScale(10, 10); // the uncut frame covers 200..600; the pixels 270..530 x 260..520
    auto p = Shot();
    // The three black points lie inside the uncut frame but off the dot: to its left, above it and
    // to its right. Drawn at the frame's corner without the offset of 7 and 6, the dot would cover
    // 200..460 and turn the first two green.
    EXPECT_TRUE(Near(At(*p, 250, 400), BLACK)) << At(*p, 250, 400);
    EXPECT_TRUE(Near(At(*p, 400, 240), BLACK)) << At(*p, 400, 240);
    EXPECT_TRUE(Near(At(*p, 290, 280), GREEN)) << At(*p, 290, 280);
    EXPECT_TRUE(Near(At(*p, 510, 500), GREEN)) << At(*p, 510, 500);
    EXPECT_TRUE(Near(At(*p, 560, 400), BLACK)) << At(*p, 560, 400);
}

TEST_F(RendererTest, AContainerClipsItsChildrenAndNestedClipsIntersect)
{
    Container* outer = Root().New<Container>(400, 400);
    outer->SetPosition(400, 600); // 200..600 x 400..800
    Container* inner = outer->New<Container>(400, 400);
    inner->SetPosition(100, 100); // 300..700 x 500..900
    Rect* r = inner->New<Rect>(2000, 2000);
    r->SetFillColor(255, 0, 0);
    auto p = Shot();
    // The clips meet in 300..600 x 500..800. The point 650, 650 is inside the inner clip alone and
    // 250, 650 inside the outer alone, so either clip missing would turn one of them red.
    EXPECT_TRUE(Near(At(*p, 450, 650), RED));
    EXPECT_TRUE(Near(At(*p, 250, 650), BLACK)); // outside the inner clip
    EXPECT_TRUE(Near(At(*p, 650, 650), BLACK)); // outside the outer clip
    EXPECT_TRUE(Near(At(*p, 450, 850), BLACK));
}

TEST_F(RendererTest, AMaskHidesTheGroupWhereTheMaskIsTransparent)
{
    // A 100 x 100 mask: opaque on the left half, transparent on the right.
    WritePng("images/mask.png", 100, 100,
             [](int x, int) {
                 return x < 50 ? Color{255, 255, 255, 255} : Color{0, 0, 0, 0};
             });
    Group* g = Root().New<Group>();
    g->SetMask("images/mask.png");
    g->SetMaskPosition(400, 600);
    g->SetMaskScale(2, 2); // 300..500 x 500..700, opaque on 300..400
    // The rectangle covers 100..700 x 300..900, more than the mask on every side, so 250, 600 and
    // 350, 460 show that the group is hidden beyond the mask image as well.
    Rect* r = g->New<Rect>(600, 600);
    r->SetPosition(400, 600);
    r->SetFillColor(0, 0, 255);
    Rect* under = Root().New<Rect>(800, 100);
    under->SetFillColor(0, 255, 0);
    under->SetPosition(400, 1000);
    Root().Adopt(under); // drawn above the masked group, outside the mask
    auto p = Shot();
    EXPECT_TRUE(Near(At(*p, 350, 600), BLUE)) << At(*p, 350, 600);
    EXPECT_TRUE(Near(At(*p, 450, 600), BLACK)) << At(*p, 450, 600);
    EXPECT_TRUE(Near(At(*p, 250, 600), BLACK)) << At(*p, 250, 600);
    EXPECT_TRUE(Near(At(*p, 350, 460), BLACK)) << At(*p, 350, 460);
    EXPECT_TRUE(Near(At(*p, 400, 1000), GREEN));
}

TEST_F(RendererTest, RoundedRectanglesHaveRoundCornersAndAnInsideBorder)
{
    RoundedRect* rr = Root().New<RoundedRect>(400, 200, 80);
    rr->SetPosition(400, 600); // 200..600 x 500..700
    rr->SetFillColor(255, 255, 255);
    rr->SetStrokeColor(255, 0, 0);
    rr->SetStrokeWidth(20);
    auto p = Shot();
    EXPECT_TRUE(Near(At(*p, 400, 600), Color{255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(*p, 400, 510), RED)) << At(*p, 400, 510);   // border, inside the edge
    EXPECT_TRUE(Near(At(*p, 400, 490), BLACK)) << At(*p, 400, 490); // outside
    // The corner's circle has its centre at 280, 580. The point 206, 506 is 74 units away on both
    // axes, about 105 in all and beyond the radius of 80, so it stays black.
    EXPECT_TRUE(Near(At(*p, 206, 506), BLACK)) << At(*p, 206, 506); // cut corner
    EXPECT_TRUE(Near(At(*p, 290, 600), Color{255, 255, 255, 255}));
}

TEST_F(RendererTest, RoundedRectanglesAreTintedFadedAndMaskedLikeAnyObject)
{
    WritePng("images/mask.png", 100, 100,
             [](int x, int) {
                 return x < 50 ? Color{255, 255, 255, 255} : Color{0, 0, 0, 0};
             });
    // All plates have the same size and colours. Tint, alpha and mask have to act when a plate is
    // drawn; baked into a shared texture they would show on the other plates too.
    auto plate = [](Group& parent, double x, double y)
    {
        RoundedRect* rr = parent.New<RoundedRect>(300, 200, 40);
        rr->SetPosition(x, y);
        rr->SetFillColor(255, 255, 255);
        rr->SetStrokeColor(0, 0, 255);
        rr->SetStrokeWidth(20);
        return rr;
    };
    Group* tinted = Root().New<Group>();
    plate(*tinted, 200, 200)->SetTint(255, 128, 0); // 50..350 x 100..300
    Group* faded = Root().New<Group>();
    faded->SetAlpha(0.5);
    plate(*faded, 600, 200); // 450..750 x 100..300
    Group* masked = Root().New<Group>();
    masked->SetMask("images/mask.png");
    masked->SetMaskPosition(400, 700);
    masked->SetMaskScale(4, 4); // 200..600 x 500..900, opaque on 200..400
    plate(*masked, 400, 700);   // 250..550 x 600..800
    // The same look again, unmasked, and a frame later: drawn from the same texture.
    plate(Root(), 400, 1000);
    ASSERT_TRUE(Eng().Screenshot(AssetDir() / "first.png"));
    auto p = Shot();
    EXPECT_TRUE(Near(At(*p, 200, 200), Color{255, 128, 0, 255})) << At(*p, 200, 200);
    // The border is 0, 0, 255; multiplied by the tint 255, 128, 0 no channel is left, so black is
    // right here.
    EXPECT_TRUE(Near(At(*p, 200, 110), Color{0, 0, 0, 255})) << At(*p, 200, 110); // blue, tinted away
    EXPECT_TRUE(Near(At(*p, 600, 200), Color{128, 128, 128, 255})) << At(*p, 600, 200);
    EXPECT_TRUE(Near(At(*p, 600, 110), Color{0, 0, 128, 255})) << At(*p, 600, 110);
    EXPECT_TRUE(Near(At(*p, 300, 700), Color{255, 255, 255, 255})) << At(*p, 300, 700);
    EXPECT_TRUE(Near(At(*p, 300, 610), BLUE)) << At(*p, 300, 610);
    EXPECT_TRUE(Near(At(*p, 500, 700), BLACK)) << At(*p, 500, 700); // masked away
    EXPECT_TRUE(Near(At(*p, 500, 1000), Color{255, 255, 255, 255})) << At(*p, 500, 1000);
    EXPECT_TRUE(Near(At(*p, 500, 910), BLUE)) << At(*p, 500, 910);
    EXPECT_TRUE(Near(At(*p, 256, 906), BLACK)) << At(*p, 256, 906); // cut corner
}

TEST_F(RendererTest, AfterALostDeviceEveryTextureIsMadeAgain)
{
    WriteSolidPng("images/white.png", 4, 4, Color{255, 255, 255, 255});
    Root().New<Image>("images/white.png", 200, 200)->SetPosition(200, 200);
    RoundedRect* rr = Root().New<RoundedRect>(300, 200, 40);
    rr->SetPosition(600, 600);
    rr->SetFillColor(0, 255, 0);
    Text* t = Root().New<Text>("HELLO", "Test", 80);
    t->SetPosition(400, 1000);
    auto before = Shot();
    SDL_Event lost{};
    // SDL sends this event when the device was reset and textures have to be created again. Queued
    // between the two shots, it has to be acted on by the time the second is drawn.
    lost.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&lost);
    auto after = Shot();
    int differ = 0;
    for (int y = 0; y < before->Height(); ++y)
        for (int x = 0; x < before->Width(); ++x)
            differ += before->At(x, y) == after->At(x, y) ? 0 : 1;
    EXPECT_EQ(differ, 0);
    // Two equally empty pictures would also match, so one known colour is checked too.
    EXPECT_TRUE(Near(At(*after, 600, 600), GREEN));
}

TEST_F(RendererTest, TextDrawsInsideItsMeasuredBox)
{
    Text* t = Root().New<Text>("HELLO", "Test", 80);
    t->SetPosition(400, 600);
    t->SetColor(0, 255, 0);
    const Bounds b = t->ContentBounds();
    auto p = Shot();
    int inside = 0, outside = 0;
    for (int y = 0; y < p->Height(); ++y)
        for (int x = 0; x < p->Width(); ++x)
        {
            const Color c = p->At(x, y);
            if (c.g < 128)
                continue;
            // A pixel spans two content units. Its corner and its middle are both tried, so a
            // pixel cut by the box's edge counts as inside if either point is.
            const bool in = b.Contains(x * 2.0, y * 2.0) || b.Contains(x * 2.0 + 1, y * 2.0 + 1);
            (in ? inside : outside)++;
            EXPECT_LT(c.r, 40);
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
}
} // namespace
} // namespace engine::test

namespace engine::test
{
namespace
{
// Frames drawn through a renderer of its own, whose kept pixels the test reads directly.
class FrameTest : public DisplayTest
{
  protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        MakeEngine(400, 600); // 800 x 1200 content units at half a pixel each
    }
    void TearDown() override
    {
        // The renderer was made from the engine's Config and Content, so it goes before the base
        // class tears down.
        mRenderer.reset();
        DisplayTest::TearDown();
    }
    // False means that this backend gives no offscreen renderer here; mRenderer is then left as it
    // was, so callers must not go on to draw.
    bool Make(Renderer::Backend backend)
    {
        auto made = Renderer::CreateOffscreen(Eng().Config(), Eng().Content(), backend);
        if (made)
            mRenderer = std::move(*made);
        return made.IsOk();
    }
    FrameReport Frame(bool whole = false) { return mRenderer->DrawFrame(Eng().GetStage(), whole); }
    std::vector<Uint32> Pixels()
    {
        std::vector<Uint32> px(400 * 600);
        EXPECT_EQ(SDL_RenderReadPixels(mRenderer->Sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 400 * 4), 0);
        return px;
    }
    // The pixel at content (x, y).
    static Uint32 At(const std::vector<Uint32>& px, double x, double y)
    {
        // Content 400, 600 is pixel 200, 300, at index 300 * 400 + 200 = 120200.
        return px[static_cast<size_t>(y / 2) * 400 + static_cast<size_t>(x / 2)];
    }
    std::unique_ptr<Renderer> mRenderer;
};

constexpr Uint32 OPAQUE_RED = 0xffff0000, OPAQUE_BLUE = 0xff0000ff, OPAQUE_BLACK = 0xff000000;
constexpr Uint32 MARK = 0xff00ff00;

TEST_F(FrameTest, AFrameRedrawsOnlyItsDamageAndAFrameWithoutDamageDrawsNothing)
{
    if (!Make(Renderer::Backend::Automatic))
        GTEST_SKIP() << "no offscreen renderer here";
    Rect* a = Root().New<Rect>(100, 100);
    a->SetFillColor(255, 0, 0);
    a->SetPosition(200, 200);
    Rect* b = Root().New<Rect>(100, 100);
    b->SetFillColor(0, 0, 255);
    b->SetPosition(600, 1000);
    const FrameReport first = Frame();
    EXPECT_TRUE(first.drawn && first.whole);
    EXPECT_FALSE(Frame().drawn) << "nothing changed";

    // A mark painted straight into the kept pixels, away from both rectangles: a frame that
    // drew more than its damage would paint it over.
    SDL_SetRenderDrawColor(mRenderer->Sdl(), 0, 255, 0, 255);
    SDL_RenderDrawPoint(mRenderer->Sdl(), 200, 300); // content (400, 600)
    // SDL may hold drawing commands back in a batch; flushing puts the mark into the pixels before
    // the next frame starts.
    SDL_RenderFlush(mRenderer->Sdl());

    // The damage is the old place, 150..250 down the screen, plus the new one, 350..450; each area
    // must therefore end above 500, well clear of the mark at 600.
    a->SetPosition(200, 400);
    const FrameReport moved = Frame();
    ASSERT_TRUE(moved.drawn);
    EXPECT_FALSE(moved.whole);
    for (const Bounds& area : moved.areas)
        EXPECT_LT(area.top + area.height, 500) << "only around the moved rectangle";
    auto px = Pixels();
    EXPECT_EQ(At(px, 200, 400), OPAQUE_RED);
    EXPECT_EQ(At(px, 200, 200), OPAQUE_BLACK) << "its old place is cleared";
    EXPECT_EQ(At(px, 600, 1000), OPAQUE_BLUE);
    EXPECT_EQ(At(px, 400, 600), MARK);

    // What the partial frames left is what a whole frame draws, mark aside.
    b->SetFillColor(0, 0, 254);
    Frame();
    px = Pixels();
    px[300 * 400 + 200] = OPAQUE_BLACK;
    EXPECT_TRUE(Frame(true).whole);
    EXPECT_EQ(px, Pixels());
}

TEST_F(FrameTest, TheSoftwareRendererMasksOnItsOwnAsOpenGlDoesWithBlending)
{
    // The mask of RendererTest.AMaskHidesTheGroupWhereTheMaskIsTransparent, half transparent
    // on its right half.
    WritePng("images/mask.png", 100, 100,
             [](int x, int) { return x < 50 ? Color{255, 255, 255, 255} : Color{0, 0, 0, 128}; });
    Group* g = Root().New<Group>();
    g->SetMask("images/mask.png");
    g->SetMaskPosition(400, 600);
    g->SetMaskScale(2, 2); // 300..500 x 500..700
    Rect* r = g->New<Rect>(600, 600);
    r->SetPosition(400, 600);
    r->SetFillColor(0, 0, 255);
    std::vector<Uint32> shots[2];
    int made = 0;
    for (auto backend : {Renderer::Backend::Software, Renderer::Backend::Automatic})
    {
        if (!Make(backend))
            continue;
        // A new renderer has no kept pixels, and the scene does not change between the passes, so
        // the whole frame is asked for.
        Frame(true);
        shots[made++] = Pixels();
        mRenderer.reset();
    }
    ASSERT_GE(made, 1);
    const auto& soft = shots[0];
    EXPECT_EQ(At(soft, 350, 600), OPAQUE_BLUE);
    EXPECT_EQ(At(soft, 250, 600), OPAQUE_BLACK);
    EXPECT_EQ(At(soft, 350, 460), OPAQUE_BLACK);
    // The right half of the mask lets 128 of 255 through, so blue 255 comes to about 128 over
    // black. The mask's own colour is black there, yet it does not darken the blue further: just
    // its alpha counts.
    const Uint32 half = At(soft, 450, 600);
    EXPECT_NEAR(int(half & 0xff), 128, 3) << std::hex << half;
    EXPECT_EQ(half & 0xffff00, 0u);
    // Braced: a gtest assertion is an if-else of its own.
    if (made == 2)
    {
        EXPECT_NEAR(int(At(shots[1], 450, 600) & 0xff), int(half & 0xff), 2);
    }
}
} // namespace
} // namespace engine::test
