/*
 * Makes both kinds of player through one shared Create, which turns the computer flag into a seat;
 * Player's constructor derives mIsComputer back from that seat.
 */
#include "game/game/PlayerFactory.h"

#include "game/game/GameBoard.h"
#include "game/game/Player.h"

QUILLO_SINGLETON_IMPL(game::PlayerFactory)

namespace game
{
std::unique_ptr<Player> PlayerFactory::Create(const std::string& name, bool isComputer, GameBoard* board,
                                              std::optional<Difficulty> difficulty)
{
    return std::make_unique<Player>(name, isComputer ? Seat::Computer : Seat::Player, board, difficulty);
}

std::unique_ptr<Player> PlayerFactory::CreateUser(GameBoard* board)
{
    // Without a difficulty of its own, ChooseMove falls back on the board's.
    return Create("player", false, board, std::nullopt);
}

std::unique_ptr<Player> PlayerFactory::CreateComputer(GameBoard* board, Difficulty difficulty)
{
    return Create("computer", true, board, difficulty);
}
} // namespace game
