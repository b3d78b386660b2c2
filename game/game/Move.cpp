/*
 * Forwards by line id to the board and its model; a null player draws the line as Seat::Neither.
 */
#include "game/game/Move.h"

#include "game/game/GameBoard.h"
#include "game/game/Player.h"

namespace game
{
bool Move::IsUsed() const
{
    return mGameBoard->Model().IsDrawn(mMoveID);
}

Player* Move::UsedBy() const
{
    return mGameBoard->PlayerAt(mGameBoard->Model().DrawnBy(mMoveID));
}

void Move::Use(Player* player)
{
    mGameBoard->DrawLine(mMoveID, player ? player->mSeat : Seat::Neither);
}
} // namespace game
