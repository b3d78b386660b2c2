#include "game/popups/PausedPopupFactory.h"

namespace game
{
QUILLO_SINGLETON_IMPL(PausedPopupFactory)

PopupPtr PausedPopupFactory::Show(ButtonCallback resume, ButtonCallback menu)
{
    auto& factory = BasePopupFactory::Get();
    PopupPtr popup = factory.CreateBasePopup("images/resume_popup/resume_popup_bg.png", 567, 560);
    popup->Kind = "paused";
    popup->SetHeading("images/resume_popup/resume_popup_heading.png", 391, 170);

    auto resumeButton = factory.CreateButton("images/buttons/btn_resume.png", 236, 75,
                                             BasePopupFactory::CloseThen(popup, std::move(resume)));
    resumeButton->SetName("resume");
    resumeButton->SetPosition(0, 0);
    popup->Add(std::move(resumeButton));

    auto playAgain = factory.CreateButton("images/buttons/btn_playagain.png", 236, 75,
                                          BasePopupFactory::CloseThen(popup, std::move(menu)));
    playAgain->SetName("playagain");
    playAgain->SetPosition(0, 85);
    popup->Add(std::move(playAgain));

    popup->AddFooterIcons();
    return popup->Show();
}
} // namespace game
