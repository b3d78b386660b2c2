#include "game/game/GameStatusFactory.h"

#include "game/game/BoxFactory.h"
#include "game/game/GameBoard.h"
#include "game/game/GameStatus.h"

QUILLO_SINGLETON_IMPL(game::GameStatusFactory)

namespace game
{
std::unique_ptr<GameStatus> GameStatusFactory::Create(GameBoard* board)
{
    auto status = std::make_unique<GameStatus>(board);
    // The boxes point back at their status, so they are made once it has its final address.
    status->mBoxes = BoxFactory::Get().CreateBoxes(board->mXCount, board->mYCount, status.get());
    return status;
}
} // namespace game
