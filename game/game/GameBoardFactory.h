#pragma once

#include "game/core/Constants.h"
#include "game/core/Singleton.h"
#include "game/game/Forward.h"

#include <memory>

namespace game
{
class GameBoardFactory
{
    QUILLO_SINGLETON(GameBoardFactory)
  public:
    // A new match on a board of `across` x `down` boxes, with no display: a BoardView shows it.
    // The human has the first turn and the board is interactive.
    std::unique_ptr<GameBoard> Create(int across, int down, Difficulty difficulty);
};
} // namespace game
