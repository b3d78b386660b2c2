/*
 * Resolves a cell's column and row to the board model's box index and forwards queries and
 * captures there, so every answer reflects the model as it stands at that moment.
 */
#include "game/game/Box.h"

#include "game/game/GameBoard.h"
#include "game/game/GameStatus.h"
#include "game/game/Player.h"

namespace game
{
int Box::Index() const
{
    return mGameStatus->mGameBoard->Model().BoxIndex(mX, mY);
}

void Box::Captured(Player* player)
{
    mGameStatus->mGameBoard->TakeBox(Index(), player ? player->mSeat : Seat::Neither);
}

bool Box::IsCaptued() const
{
    return mGameStatus->mGameBoard->Model().IsTaken(Index());
}

Player* Box::CapturedBy() const
{
    const GameBoard& board = *mGameStatus->mGameBoard;
    return board.PlayerAt(board.Model().HeldBy(Index()));
}
} // namespace game
