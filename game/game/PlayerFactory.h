#pragma once

#include "game/game/Forward.h"
#include "game/core/Singleton.h"

#include <memory>
#include <string>

namespace game
{
class PlayerFactory
{
    QUILLO_SINGLETON(PlayerFactory)
  public:
    std::unique_ptr<Player> Create(const std::string& name, bool isComputer, GameBoard* board,
                                   int difficulty);
    // The human, "player". Its turn-clock callback runs every frame from now on, bound to
    // the board's display group (a board without presentation, or without an engine, has none).
    std::unique_ptr<Player> CreateUser(GameBoard* board);
    // The computer, "computer", playing at `difficulty`.
    std::unique_ptr<Player> CreateComputer(GameBoard* board, int difficulty);
};
} // namespace game
