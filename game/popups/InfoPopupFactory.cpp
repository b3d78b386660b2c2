#include "game/popups/InfoPopupFactory.h"

#include "game/controls/SliderControl.h"
#include "game/media/Sheets.h"
#include "game/online/AnalyticsHelper.h"
#include "game/save/Settings.h"

#include "engine/display/Shapes.h"
#include "engine/display/Sprite.h"
#include "engine/system/Engine.h"

namespace game
{
QUILLO_SINGLETON_IMPL(InfoPopupFactory)

namespace
{
constexpr double HEADING_W = 785, HEADING_H = 256;
constexpr double TITLE_GAP = 20; // from the heading's bottom edge to the title's centre
constexpr double TITLE_HALF_HEIGHT = 23;
constexpr double CAROUSEL_HEIGHT_DIVISOR = 1.4;

std::unique_ptr<engine::Sprite> Sheet1Sprite(const std::string& sequence)
{
    auto& sheets = Sheets::Get();
    auto sprite = std::make_unique<engine::Sprite>(sheets.Sheet1, sheets.Sheet1Sequence);
    sprite->SetSequence(sequence);
    return sprite;
}

void OpenHomePage()
{
    const std::string url = Settings::IsLoaded() ? Settings::Get().String("web.homePage") : std::string();
    if (!url.empty())
        engine::Current().GetDevice().OpenUrl(url);
}
} // namespace

void InfoPopupFactory::Show()
{
    auto& factory = BasePopupFactory::Get();
    const double height = engine::Current().Content().height - 2 * SCREEN_MARGIN;
    Popup& popup = factory.CreateCloseableBasePopup("images/info_popup/Background.png", WINDOW_WIDTH, height);
    popup.Kind = "info";
    mLast = engine::RefTo(popup);

    engine::Image* heading = popup.SetHeading("images/info_popup/Heading.png", HEADING_W, HEADING_H);
    heading->SetY(-height / 2 + HEADING_TOP_GAP + HEADING_H / 2);
    // The whole heading is the link. It reaches under the close button in the window's
    // corner, which is lifted above it below, so that where the two meet the button's own
    // area takes the touch.
    auto* link = popup.Add(std::make_unique<engine::Rect>(HEADING_W, HEADING_H));
    link->SetPosition(heading->X(), heading->Y());
    // Clear, not hidden: it is on screen for the focus ring and the driver's named buttons.
    link->SetFillColor(0, 0, 0, 0);
    link->SetName("heading");
    // A link, so the focus ring stops on it like on the popup's buttons.
    link->SetFocusable(true);
    link->SetTouchHandler(
        [](const engine::TouchEvent& e)
        {
            if (e.phase == engine::Phase::Ended)
                OpenHomePage();
            return true;
        });
    if (engine::Button* close = popup.CloseButton())
        popup.Window()->Adopt(close);

    auto title = Sheet1Sprite("HowToPlayText");
    title->SetScale(SCALE, SCALE);
    const double titleY = heading->Y() + HEADING_H / 2 + TITLE_GAP;
    title->SetPosition(0, titleY);
    popup.Add(std::move(title));

    std::vector<std::unique_ptr<engine::DisplayObject>> slides;
    for (const char* name : {"Slide1", "Slide2", "Slide3", "Slide4", "Slide5"})
    {
        auto slide = std::make_unique<engine::Group>();
        slide->Add(Sheet1Sprite(name));
        slides.push_back(std::move(slide));
    }
    auto dots = [] { return IndicatorImages{Sheet1Sprite("SliderActive"), Sheet1Sprite("SliderInactive")}; };
    auto carousel = SliderControl::Get().Create(std::move(slides), dots, SliderOptions{INDICATOR_Y});
    carousel->SetScale(SCALE, SCALE);
    carousel->SetPosition(0, titleY + TITLE_HALF_HEIGHT + carousel->Height() / CAROUSEL_HEIGHT_DIVISOR);
    engine::Group* slider = popup.Add(std::move(carousel));
    if (slider->NumChildren() > 0)
        popup.SetCarousel(dynamic_cast<engine::Carousel*>(slider->Child(0)));

    popup.Show();
    if (AnalyticsHelper::IsLoaded())
        AnalyticsHelper::Get().Event(AnalyticsHelper::INSTRUCTIONS_CLICKED);
}
} // namespace game
