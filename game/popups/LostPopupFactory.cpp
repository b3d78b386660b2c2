/*
 * Assembles the lost popup on a base popup from the shared factory: background, heading, match
 * time and one leave button that takes over the caller's callback, then opens it.
 */
#include "game/popups/LostPopupFactory.h"

#include "game/core/Helper.h"

namespace game
{
QUILLO_SINGLETON_IMPL(LostPopupFactory)

Popup& LostPopupFactory::Show(double ms, ButtonCallback playAgain)
{
    auto& factory = BasePopupFactory::Get();
    Popup& popup = factory.CreateBasePopup("images/lost_popup/lost_popup_v2_bg.png", 567, 622);
    popup.Kind = "lost";
    popup.SetHeading("images/lost_popup/lost_popup_heading.png", 357, 221);

    // One string serves both the visible text and DumpText, so the two agree.
    const std::string text = "TIME: " + Helper::FormatNumber(Helper::FormatTimeSecs(ms)) + "s";
    auto time = factory.CreateText(text, 33);
    time->SetPosition(0, 10);
    popup.Add(std::move(time));
    popup.DumpText = text;

    factory.AddLeaveButton(popup, "images/buttons/btn_playagain.png", "playagain", 100, std::move(playAgain));

    popup.AddFooterIcons();
    return popup.Show();
}
} // namespace game
