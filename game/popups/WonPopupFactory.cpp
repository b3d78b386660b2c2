/*
 * Builds the won popup and keeps pointers to its button and time text, so that it can still be
 * changed once open. Show fills those pointers before opening, and SetHighScore later uses the
 * button pointer to make room for the mark.
 */
#include "game/popups/WonPopupFactory.h"

#include "game/core/Helper.h"

namespace game
{
QUILLO_SINGLETON_IMPL(WonPopupFactory)

void WonPopup::SetHighScore(bool isHighScore)
{
    // HighScoreMark doubles as the "already done" flag, so a second call adds no second image.
    if (!isHighScore || HighScoreMark)
        return;
    auto mark = std::make_unique<engine::Image>("images/HighScore.png", 298, 45);
    mark->SetPosition(0, 50);
    HighScoreMark = Add(std::move(mark));
    if (ResumeButton)
        ResumeButton->SetPosition(0, 130);
    HighScore = true;
}

WonPopup& WonPopupFactory::Show(double ms, ButtonCallback playAgain)
{
    auto& factory = BasePopupFactory::Get();
    auto& popup = factory.CreateBasePopup<WonPopup>("images/won_popup/won_popup_v2_bg.png", 567, 622);
    popup.Kind = "won";
    popup.SetHeading("images/won_popup/won_popup_heading.png", 357, 221);

    const std::string text = "YOUR TIME: " + Helper::FormatNumber(Helper::FormatTimeSecs(ms)) + "s";
    auto score = factory.CreateText(text, 42);
    score->SetPosition(0, -10);
    popup.ScoreText = popup.Add(std::move(score));
    popup.DumpText = text;

    popup.ResumeButton = factory.AddLeaveButton(popup, "images/buttons/btn_playagain.png", "playagain", 100,
                                                std::move(playAgain));

    popup.AddFooterIcons();
    popup.Show();
    // Returned as WonPopup, the type that has SetHighScore.
    return popup;
}
} // namespace game
