#include "game/game/PlayerFactory.h"

#include "game/game/GameBoard.h"
#include "game/game/Player.h"

#include "engine/core/Engine.h"

QUILLO_SINGLETON_IMPL(game::PlayerFactory)

namespace game
{
std::unique_ptr<Player> PlayerFactory::Create(const std::string& name, bool isComputer, GameBoard* board,
                                              int difficulty)
{
    return std::make_unique<Player>(name, isComputer, board, difficulty);
}

std::unique_ptr<Player> PlayerFactory::CreateUser(GameBoard* board)
{
    auto player = Create("player", false, board, 0);
    if (board->HasPresentation() && engine::HasCurrent())
    {
        Player* raw = player.get();
        player->mTurnClock = engine::Current().GetFrameListeners().Add(
            board->Guard([raw] { raw->TurnClockFrame(); }), board->VisualGroup());
    }
    return player;
}

std::unique_ptr<Player> PlayerFactory::CreateComputer(GameBoard* board, int difficulty)
{
    return Create("computer", true, board, difficulty);
}
} // namespace game
