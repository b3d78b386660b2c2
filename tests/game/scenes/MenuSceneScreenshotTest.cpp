#include "SceneTestFixture.h"

#include "game/scenes/MenuSceneFactory.h"

#include "engine/display/Shapes.h"
#include "engine/display/Text.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>

namespace scenetest
{
namespace
{
// Renders the main screen on a tall and a short screen. The pictures go to
// $QUILLO_SCREENSHOT_DIR when it is set (to look at them), else to the test's own folder.
class MenuSceneScreenshotTest : public SceneTest
{
  protected:
    // A screenshot read back, looked at in content units.
    class Picture
    {
      public:
        Picture(const fs::path& file, double contentW, double contentH)
        {
            if (SDL_Surface* loaded = IMG_Load(file.string().c_str()))
            {
                mSurface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(loaded);
            }
            if (!mSurface)
                return;
            // Letterbox: the content area is scaled uniformly and centred on the screen.
            mScale = std::min(mSurface->w / contentW, mSurface->h / contentH);
            mOffsetX = (mSurface->w - contentW * mScale) / 2;
            mOffsetY = (mSurface->h - contentH * mScale) / 2;
        }
        ~Picture()
        {
            if (mSurface)
                SDL_FreeSurface(mSurface);
        }
        Picture(const Picture&) = delete;
        Picture& operator=(const Picture&) = delete;
        bool Ok() const { return mSurface != nullptr; }

        std::array<int, 3> At(double x, double y) const
        {
            const int px = static_cast<int>(mOffsetX + x * mScale);
            const int py = static_cast<int>(mOffsetY + y * mScale);
            const auto* p = static_cast<const Uint8*>(mSurface->pixels) + py * mSurface->pitch + px * 4;
            return {p[0], p[1], p[2]};
        }
        // The brightest pixel (r + g + b) in a content rectangle.
        int Brightest(const engine::Bounds& b) const
        {
            int best = 0;
            for (double y = b.top; y < b.top + b.height; y += 1)
                for (double x = b.left; x < b.left + b.width; x += 1)
                {
                    const auto c = At(x, y);
                    best = std::max(best, c[0] + c[1] + c[2]);
                }
            return best;
        }

      private:
        SDL_Surface* mSurface = nullptr;
        double mScale = 1, mOffsetX = 0, mOffsetY = 0;
    };

    std::unique_ptr<Picture> Shoot(const std::string& name)
    {
        Wait(1000);
        const char* dir = std::getenv("QUILLO_SCREENSHOT_DIR");
        const fs::path file = fs::path(dir ? dir : mDocs.string()) / (name + ".png");
        const engine::Status shot = Eng().Screenshot(file);
        EXPECT_TRUE(shot) << shot.Message();
        return std::make_unique<Picture>(file, Eng().Content().width, Eng().Content().height);
    }
};

TEST_F(MenuSceneScreenshotTest, TallAndShortScreensShowDarkBoxesOnTheTealBackground)
{
    const std::pair<const char*, Device> screens[] = {{"menu_tall", Device{1080, 1920}},
                                                      {"menu_short", Device{768, 1024}}};
    for (const auto& [name, device] : screens)
    {
        SCOPED_TRACE(name);
        StartEngine(device, {{"WinsEasy", 8}, {"BestTimeEasy", 23456}});
        const auto& v = dynamic_cast<MenuScene&>(*SceneManager::Get().CurrentScene()).Visuals;
        const auto picture = Shoot(name);
        ASSERT_TRUE(picture->Ok());
        const auto brightness = [](const std::array<int, 3>& c) { return c[0] + c[1] + c[2]; };

        const engine::Bounds wins = v.YourWinsBox->ContentBounds();
        EXPECT_LT(brightness(picture->At(wins.left + 12, wins.top + wins.height / 2)), 150) << "box fill";
        EXPECT_GT(picture->Brightest(v.YourWinsText->ContentBounds()), 550) << "light grey digits";
        EXPECT_GT(picture->Brightest(v.BestTimeTextEasyValue->ContentBounds()), 550) << "light grey time";
        // On the headings' line: lower down, the footer row lies between the panels.
        const auto gap = picture->At(Eng().Content().width / 2.0, v.Statistics->Y() - 75);
        EXPECT_GT(gap[2], gap[0]) << "teal background between the panels";
        EXPECT_GT(gap[1], gap[0]);
    }
}
} // namespace
} // namespace scenetest
