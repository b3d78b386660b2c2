/*
 * Assembles the time-up popup from the shared base factory, reusing a lost-popup background under
 * its own heading, adds one leave button and opens it; DumpText is not set here.
 */
#include "game/popups/TimesUpPopupFactory.h"

namespace game
{
QUILLO_SINGLETON_IMPL(TimesUpPopupFactory)

Popup& TimesUpPopupFactory::Show(ButtonCallback playAgain)
{
    auto& factory = BasePopupFactory::Get();
    Popup& popup = factory.CreateBasePopup("images/lost_popup/lost_popup_bg.png", 567, 532);
    popup.Kind = "timesup";
    popup.SetHeading("images/timeup_popup/time-up_lost_popup_heading.png", 484, 155);

    factory.AddLeaveButton(popup, "images/buttons/btn_playagain.png", "playagain", 30, std::move(playAgain));

    popup.AddFooterIcons();
    return popup.Show();
}
} // namespace game
