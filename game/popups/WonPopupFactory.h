#pragma once

#include "game/core/Singleton.h"
#include "game/popups/BasePopupFactory.h"

namespace game
{
// The won popup: the base parts plus its play-again button and time text, children of the
// popup that live exactly as long as it does.
struct WonPopup : Popup
{
    engine::Button* ResumeButton = nullptr; // the play-again button
    engine::Text* ScoreText = nullptr;
    engine::Image* HighScoreMark = nullptr; // shown once SetHighScore(true) was called

    // Whether the time is a new best. False changes nothing; true adds the best-time mark at
    // (0, 50) and moves the play-again button down to (0, 130). Repeating it changes nothing.
    void SetHighScore(bool isHighScore);
};

class WonPopupFactory
{
    QUILLO_SINGLETON(WonPopupFactory)
  public:
    // Builds and opens the popup for a match won in `ms` milliseconds ("YOUR TIME: 37.52s").
    // Play again closes it and then calls `playAgain`.
    WonPopup& Show(double ms, ButtonCallback playAgain);
};
} // namespace game
