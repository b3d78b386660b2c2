/*
 * Checks how the slider control lines up its dots, builds a carousel from a list of slides and
 * keeps track of the newest one. Each test gets a headless engine, which is made current before
 * the control loads. Slides and dot images are plain rectangles of known size, so positions and
 * heights can be compared with exact numbers.
 */
#include "game/controls/SliderControl.h"

#include "engine/display/Shapes.h"
#include "engine/system/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;

class SliderControlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        engine::EngineConfig cfg;
        cfg.headless = true;
        cfg.assetDir = QUILLO_ASSET_DIR;
        cfg.documentsDir = fs::temp_directory_path();
        mEngine = engine::Engine::Create(cfg).Value();
        engine::SetCurrent(mEngine.get());
        game::SliderControl::Load();
    }
    void TearDown() override
    {
        // The current pointer is cleared while the engine still exists, so it is not left pointing
        // at a destroyed one.
        engine::SetCurrent(nullptr);
        mEngine.reset();
    }
    static std::vector<std::unique_ptr<engine::DisplayObject>> Slides(int n, double w = 300, double h = 200)
    {
        std::vector<std::unique_ptr<engine::DisplayObject>> slides;
        for (int i = 0; i < n; ++i)
        {
            auto slide = std::make_unique<engine::Group>();
            slide->New<engine::Rect>(w, h);
            slides.push_back(std::move(slide));
        }
        return slides;
    }
    static game::IndicatorImages Dot(double w)
    {
        return {std::make_unique<engine::Rect>(w, w), std::make_unique<engine::Rect>(w * 0.6, w * 0.6)};
    }
    game::SliderControl& Slider() { return game::SliderControl::Get(); }
    std::unique_ptr<engine::Engine> mEngine;
};

TEST_F(SliderControlTest, IndicatorRowIsCentredOneActiveWidthApart)
{
    // Dot i of n stands at (i - (n + 1) / 2) times the first image's width: with n = 4 and width
    // 10, dot 1 is at -1.5 * 10 = -15.
    const struct
    {
        int n;
        double w;
        std::vector<double> xs;
    } cases[] = {{5, 40, {-80, -40, 0, 40, 80}}, {1, 40, {0}}, {2, 30, {-15, 15}}, {4, 10, {-15, -5, 5, 15}}};
    for (const auto& c : cases)
        for (int i = 1; i <= c.n; ++i)
        {
            auto button = Slider().CreateIndicatorButton(Dot(c.w), i, c.n, game::SliderOptions{110});
            EXPECT_EQ(button->id, i);
            EXPECT_DOUBLE_EQ(button->X(), c.xs[static_cast<size_t>(i - 1)]) << c.n << " " << i;
            EXPECT_DOUBLE_EQ(button->Y(), 110);
            ASSERT_EQ(button->NumChildren(), 2u);
            EXPECT_DOUBLE_EQ(button->Child(0)->Width(), c.w); // OnButton first
            // Both images start hidden; which one shows is settled once the dot is in a carousel.
            EXPECT_FALSE(button->Child(0)->IsVisible());
            EXPECT_FALSE(button->Child(1)->IsVisible());
        }
}

TEST_F(SliderControlTest, CreateWithoutOptionsPutsTheDotsAtTwenty)
{
    int made = 0;
    auto group = Slider().Create(Slides(3),
                                 [&]
                                 {
                                     ++made;
                                     return Dot(40);
                                 });
    EXPECT_EQ(made, 3);
    ASSERT_EQ(group->NumChildren(), 1u);
    // This raw pointer stays good after the group moves into the root, since only ownership
    // changes hands.
    auto* carousel = dynamic_cast<engine::Carousel*>(group->Child(0));
    ASSERT_NE(carousel, nullptr);
    EXPECT_EQ(carousel->SlideCount(), 3u);
    EXPECT_DOUBLE_EQ(group->Height(), 200);
    mEngine->Root().Add(std::move(group));
    EXPECT_EQ(Slider().CurrentCarousel(), carousel);

    int dots = 0;
    // A std::function lets the lambda call itself by name. It does not descend into a dot.
    std::function<void(engine::DisplayObject*)> walk = [&](engine::DisplayObject* o)
    {
        if (auto* dot = dynamic_cast<game::IndicatorButton*>(o))
        {
            ++dots;
            EXPECT_DOUBLE_EQ(dot->Y(), 20);
            // The carousel shows the first image of the current slide's dot only.
            EXPECT_EQ(dot->Child(0)->IsVisible(), dot->id == 1);
            EXPECT_EQ(dot->Child(1)->IsVisible(), dot->id != 1);
        }
        else if (o->IsGroup())
            for (const auto& child : static_cast<engine::Group*>(o)->Children())
                walk(child.get());
    };
    walk(carousel);
    // Without this count, the checks inside the walk would pass even if it found no dot.
    EXPECT_EQ(dots, 3);

    carousel->GoTo(3, false);
    // The slide is current as soon as GoTo returns, with no frame advanced.
    EXPECT_EQ(carousel->Current(), 3);
}

TEST_F(SliderControlTest, EveryCreateMakesAFreshCarousel)
{
    auto first = mEngine->Root().Add(Slider().Create(Slides(2), [] { return Dot(20); }));
    auto* firstCarousel = Slider().CurrentCarousel();
    auto second = mEngine->Root().Add(Slider().Create(Slides(2), [] { return Dot(20); }));
    EXPECT_NE(Slider().CurrentCarousel(), firstCarousel);
    EXPECT_EQ(Slider().CurrentCarousel(), second->Child(0));
    second->RemoveSelf();
    // Removing the newest carousel leaves none current; the first does not take its place.
    EXPECT_EQ(Slider().CurrentCarousel(), nullptr);
    (void)first;
}
} // namespace
