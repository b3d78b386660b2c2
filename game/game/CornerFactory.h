#pragma once

#include "game/core/Singleton.h"
#include "game/game/Forward.h"

#include <memory>

namespace game
{
class CornerFactory
{
    QUILLO_SINGLETON(CornerFactory)
  public:
    // The corner at column x, row y (from 1), placed in board units.
    std::unique_ptr<Corner> Create(int x, int y, GameBoard* board);
};
} // namespace game
