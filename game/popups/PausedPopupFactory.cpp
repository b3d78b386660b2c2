/*
 * Assembles the pause popup from the shared base factory with two leave buttons, each given its
 * own callback by move, then opens it.
 */
#include "game/popups/PausedPopupFactory.h"

namespace game
{
QUILLO_SINGLETON_IMPL(PausedPopupFactory)

Popup& PausedPopupFactory::Show(ButtonCallback resume, ButtonCallback menu)
{
    auto& factory = BasePopupFactory::Get();
    Popup& popup = factory.CreateBasePopup("images/resume_popup/resume_popup_bg.png", 567, 560);
    popup.Kind = "paused";
    popup.SetHeading("images/resume_popup/resume_popup_heading.png", 391, 170);

    factory.AddLeaveButton(popup, "images/buttons/btn_resume.png", "resume", 0, std::move(resume));
    // This button is added even when `menu` is empty.
    factory.AddLeaveButton(popup, "images/buttons/btn_playagain.png", "playagain", 85, std::move(menu));

    popup.AddFooterIcons();
    return popup.Show();
}
} // namespace game
