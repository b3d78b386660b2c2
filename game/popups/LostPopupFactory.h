#pragma once

#include "game/core/Singleton.h"
#include "game/popups/BasePopupFactory.h"

namespace game
{
// The lost popup: the match time ("TIME: 40s") and a play-again button.
class LostPopupFactory
{
    QUILLO_SINGLETON(LostPopupFactory)
  public:
    // Play again closes the popup and then calls `playAgain`.
    Popup& Show(double ms, ButtonCallback playAgain);
};
} // namespace game
