#pragma once

#include "game/core/Singleton.h"
#include "game/popups/BasePopupFactory.h"

namespace game
{
// The pause window: resume and play-again buttons and the game-network footer icons.
class PausedPopupFactory
{
    QUILLO_SINGLETON(PausedPopupFactory)
  public:
    // Builds and opens the popup. Resume closes it and then calls `resume`; play again closes
    // it and then calls `menu` when there is one (without one it only closes).
    Popup& Show(ButtonCallback resume, ButtonCallback menu = {});
};
} // namespace game
