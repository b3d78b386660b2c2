/*
 * Builds the Extreme tutorial window from atlas frames and reports its closing to the caller. Show
 * stores the callback in the popup before opening it, and both the LetsPlay button and the close
 * button reach the overridden Close, which starts the base animation and then runs that callback.
 */
#include "game/popups/ExtremeModeTutPopup.h"

#include "game/media/Sheets.h"
#include "game/online/AnalyticsHelper.h"

#include "engine/display/Image.h"

namespace game
{
QUILLO_SINGLETON_IMPL(ExtremeModeTutPopup)

void ExtremeTutPopup::Close()
{
    if (!IsOpen())
        return;
    // Must come before the callback: the popup is then already closing, so a Close made from
    // inside the callback stops at the check above.
    Popup::Close();
    // A copy: the callback may replace it (or start a new tutorial).
    if (auto callback = mCloseCallBack)
        callback();
}

void ExtremeModeTutPopup::Show(std::function<void()> closeCallBack)
{
    auto& factory = BasePopupFactory::Get();
    auto& sheets = Sheets::Get();
    auto& popup =
        factory.CreateCloseableBasePopup<ExtremeTutPopup>("images/info_popup/Background.png", 700, 900);
    popup.Kind = "extreme_tutorial";
    popup.SetCloseCallBack(std::move(closeCallBack));
    mLast = engine::RefTo(popup);

    // Centres run down the window in window coordinates, where the 900-high window spans -450 to
    // 450. The messages are 160 apart, and LetsPlay at 255 continues that step.
    const std::pair<const char*, double> frames[] = {{"ExtremeModeHeading", -325},
                                                     {"ExtremeMode-Msg1", -225},
                                                     {"ExtremeMode-Msg2", -65},
                                                     {"ExtremeMode-Msg3", 95}};
    for (const auto& [name, y] : frames)
    {
        const auto index = sheets.Sheet2Info.GetFrameIndex(name);
        // A name the atlas lacks is skipped, and the other pictures keep their places.
        if (!index)
            continue;
        auto image = std::make_unique<engine::Image>(sheets.Sheet2, *index);
        image->SetPosition(0, y);
        popup.Add(std::move(image));
    }
    if (const auto index = sheets.Sheet2Info.GetFrameIndex("LetsPlay"))
    {
        // Both ways out (LetsPlay and the close button) end in the popup's Close.
        auto letsPlay = factory.CreateButton2(
            sheets.Sheet2, *index,
            engine::Bind(popup, [&popup](const engine::TouchEvent&) { popup.Close(); }));
        letsPlay->SetName("letsplay");
        letsPlay->SetPosition(0, 255);
        popup.Add(std::move(letsPlay));
    }

    popup.Show();
    if (AnalyticsHelper::IsLoaded())
        AnalyticsHelper::Get().Event(AnalyticsHelper::EXTREME_TUTORIAL_CLICKED);
}
} // namespace game
