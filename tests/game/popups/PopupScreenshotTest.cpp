/*
 * Renders the popups one after another and saves each as a PNG, checking that the file is written
 * and not that the picture is right. Shoot does the work for one picture: background, popup,
 * opening, optional extra step, capture. The engine is restarted between pictures, so the popup of
 * one does not show up in the next.
 */
#include "tests/game/popups/PopupTestFixture.h"

#include "engine/display/Shapes.h"

#include <functional>

namespace
{
using popuptest::PopupTest;
namespace fs = std::filesystem;

// Renders every popup, fully open, over a plain screen. The pictures go to
// $QUILLO_SCREENSHOT_DIR when it is set (to look at them), else to the test's own folder.
class PopupScreenshotTest : public PopupTest
{
  protected:
    void Shoot(const std::string& name, const std::function<void()>& show,
               const std::function<void()>& then = {})
    {
        const auto& c = Eng().Content();
        // Added before the popup is shown, so that it lies behind it.
        auto* screen = Eng().Root().New<engine::Rect>(c.width, c.height);
        screen->SetPosition(c.width / 2.0, c.height / 2.0);
        screen->SetFillColor(70, 120, 160);
        show();
        Open();
        // Runs on the fully open popup just before the capture, for pictures that need some
        // interaction first.
        if (then)
            then();
        const char* dir = std::getenv("QUILLO_SCREENSHOT_DIR");
        const fs::path file = fs::path(dir ? dir : mDocs.string()) / (name + ".png");
        const engine::Status shot = Eng().Screenshot(file);
        // A failed assertion leaves Shoot only, so the calls after it in the test still run.
        ASSERT_TRUE(shot) << shot.Message();
        // A low limit in bytes that catches an empty or cut-off file.
        EXPECT_GT(fs::file_size(file), 1000u);
    }
};

TEST_F(PopupScreenshotTest, EveryPopupRenders)
{
    game::DeviceHelper::Get().isAndroid = true;
    Shoot("paused", [] { game::PausedPopupFactory::Get().Show({}, {}); });
    StartEngine(640, 1136, "Linux");
    game::DeviceHelper::Get().isApple = true;
    Shoot("won", [] { game::WonPopupFactory::Get().Show(37520, {}); });
    StartEngine(640, 1136, "Linux");
    game::DeviceHelper::Get().isAndroid = true;
    // The high score is set on the popup Show returns, before Shoot runs the opening and takes the
    // picture.
    Shoot("won_highscore", [] { game::WonPopupFactory::Get().Show(23450, {}).SetHighScore(true); });
    StartEngine(640, 1136, "Linux");
    game::DeviceHelper::Get().isAndroid = true;
    Shoot("lost", [] { game::LostPopupFactory::Get().Show(40000, {}); });
    StartEngine(640, 1136, "Linux");
    Shoot("timesup", [] { game::TimesUpPopupFactory::Get().Show({}); });
    StartEngine(640, 1136, "Linux");
    Shoot("info", [] { game::InfoPopupFactory::Get().Show(); });
    StartEngine(640, 1136, "Linux");
    Shoot(
        "info_slide2", [] { game::InfoPopupFactory::Get().Show(); },
        [this]
        {
            const engine::Point c = Centre(*game::SliderControl::Get().CurrentCarousel());
            Touch(engine::Phase::Began, c.x, c.y);
            // A drag of 200 units to the left is enough to change slides, and the wait lets the
            // carousel settle before the capture.
            Touch(engine::Phase::Moved, c.x - 200, c.y);
            Touch(engine::Phase::Ended, c.x - 200, c.y);
            Wait(400);
            ASSERT_EQ(game::SliderControl::Get().CurrentCarousel()->Current(), 2);
        });
    StartEngine(640, 1136, "Linux");
    Shoot("extreme_tutorial", [] { game::ExtremeModeTutPopup::Get().Show({}); });
}
} // namespace
