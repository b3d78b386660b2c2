#pragma once

#include "game/game/Forward.h"
#include "game/core/Singleton.h"

#include <memory>

namespace engine
{
class DisplayObject;
}

namespace game
{
class GameBoardFactory
{
    QUILLO_SINGLETON(GameBoardFactory)
  public:
    // A new board of `across` x `down` boxes. `container` is the display object the board is
    // fitted into and whose touches it watches; with none the board has no display at all.
    // The human has the first turn and the board is interactive.
    std::unique_ptr<GameBoard> Create(int across, int down, engine::DisplayObject* container, int difficulty);
};
} // namespace game
