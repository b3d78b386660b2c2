#pragma once

#include "game/core/Singleton.h"
#include "game/popups/BasePopupFactory.h"

namespace game
{
// The popup shown when the match clock runs out: a heading and a play-again button, no time.
class TimesUpPopupFactory
{
    QUILLO_SINGLETON(TimesUpPopupFactory)
  public:
    // Play again closes the popup and then calls `playAgain`.
    Popup& Show(ButtonCallback playAgain);
};
} // namespace game
