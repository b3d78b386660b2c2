#pragma once

#include "game/core/Singleton.h"
#include "game/game/Forward.h"

#include <memory>

namespace game
{
class GameStatusFactory
{
    QUILLO_SINGLETON(GameStatusFactory)
  public:
    // The board's status: a view of every box of its model.
    std::unique_ptr<GameStatus> Create(GameBoard* board);
};
} // namespace game
