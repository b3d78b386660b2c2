#pragma once

#include "game/game/Forward.h"
#include "game/core/Singleton.h"

#include <memory>

namespace game
{
class CornerFactory
{
    QUILLO_SINGLETON(CornerFactory)
  public:
    // The corner at column x, row y (from 1); its dot goes into the board's Layer3.
    std::unique_ptr<Corner> Create(int x, int y, GameBoard* board);
};
} // namespace game
