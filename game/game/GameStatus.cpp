#include "game/game/GameStatus.h"

#include "game/game/BoxFactory.h"
#include "game/game/GameBoard.h"

namespace game
{
void GameStatus::BoxCaptured(int x, int y, Player* player)
{
    BoxAt(x, y).Captured(player);
    if (!mLogical && mGameBoard)
        mGameBoard->RecordBox(x, y, player);
}

int GameStatus::GetScore(const Player* player) const
{
    return static_cast<int>(BoxFactory::Get().GetPlayerBoxes(mBoxes, player).size());
}

void GameStatus::UpdateBoard()
{
    if (mGameBoard)
        mGameBoard->RefreshScores();
}

void GameStatus::RestoreCaptures()
{
    for (size_t x = 0; x < CaptureState.size(); ++x)
        for (size_t y = 0; y < CaptureState[x].size(); ++y)
        {
            const CaptureSnapshot& snapshot = CaptureState[x][y];
            Box& box = mBoxes[x][y];
            box.mCaptured = snapshot.Captured;
            // The owner of a box that was open at the snapshot stays as it is: only captured
            // boxes are counted or tested by owner.
            if (snapshot.Captured)
                box.mCapturedBy = snapshot.CapturedBy;
        }
}
} // namespace game
