/*
 * Passes captures to the boxes and reads scores from the board's model by seat, with 0 for a null
 * player.
 */
#include "game/game/GameStatus.h"

#include "game/game/GameBoard.h"
#include "game/game/Player.h"

namespace game
{
void GameStatus::BoxCaptured(int x, int y, Player* player)
{
    BoxAt(x, y).Captured(player);
}

int GameStatus::GetScore(const Player* player) const
{
    return player ? mGameBoard->Model().Score(player->mSeat) : 0;
}

void GameStatus::UpdateBoard()
{
    mGameBoard->RefreshScores();
}
} // namespace game
