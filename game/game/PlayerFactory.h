/*
 * Declares the singleton that makes a board's players; the caller owns each one and must link the
 * pair with SetOpponent, as their opponents start out null.
 */
#pragma once

#include "game/core/Constants.h"
#include "game/core/Singleton.h"
#include "game/game/Forward.h"

#include <memory>
#include <optional>
#include <string>

namespace game
{
class PlayerFactory
{
    QUILLO_SINGLETON(PlayerFactory)
  public:
    std::unique_ptr<Player> Create(const std::string& name, bool isComputer, GameBoard* board,
                                   std::optional<Difficulty> difficulty);
    // The human, "player".
    std::unique_ptr<Player> CreateUser(GameBoard* board);
    // The computer, "computer", playing at `difficulty`.
    std::unique_ptr<Player> CreateComputer(GameBoard* board, Difficulty difficulty);
};
} // namespace game
