#pragma once

#include "game/popups/BasePopupFactory.h"
#include "game/system/Singleton.h"

namespace game
{
// The record of the won popup: the base fields plus its play-again button and time text.
struct WonPopup : Popup
{
    engine::Button* ResumeButton = nullptr; // the play-again button
    engine::Text* ScoreText = nullptr;
    engine::Image* HighScoreMark = nullptr; // shown once SetHighScore(true) was called

    // Whether the time is a new best. False changes nothing; true adds the best-time mark at
    // (0, 50) and moves the play-again button down to (0, 130). Repeating it changes nothing.
    void SetHighScore(bool isHighScore);

protected:
    void OnGone() override
    {
        ResumeButton = nullptr;
        ScoreText = nullptr;
        HighScoreMark = nullptr;
    }
};

class WonPopupFactory
{
    QUILLO_SINGLETON(WonPopupFactory)
public:
    // Builds and opens the popup for a match won in `ms` milliseconds ("YOUR TIME: 37.52s").
    // Play again closes it and then calls `playAgain`.
    std::shared_ptr<WonPopup> Show(double ms, ButtonCallback playAgain);
};
} // namespace game
