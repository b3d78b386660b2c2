#include "game/game/GameStatus.h"

#include "game/game/BoxFactory.h"
#include "game/game/GameBoard.h"

namespace game
{
void GameStatus::BoxCaptured(int x, int y, Player* player)
{
    BoxAt(x, y).Captured(player);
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

void GameStatus::RenderCapturedBoxes()
{
    BoxFactory::Get().RenderCapturedBoxes(mBoxes);
}

void GameStatus::RestoreCaptures()
{
    for (const auto& [bx, by] : mChanged)
    {
        const auto x = static_cast<size_t>(bx - 1), y = static_cast<size_t>(by - 1);
        if (x >= mCaptureState.size() || y >= mCaptureState[x].size())
            continue; // a logical status made without a snapshot has nothing to go back to
        const CaptureSnapshot& snapshot = mCaptureState[x][y];
        Box& box = mBoxes[x][y];
        box.mCaptured = snapshot.Captured;
        // The owner of a box that was open at the snapshot stays as it is: only captured
        // boxes are counted or tested by owner.
        if (snapshot.Captured)
            box.mCapturedBy = snapshot.CapturedBy;
    }
    mChanged.clear();
}

void GameStatus::OnBoxCaptured(const Box& box)
{
    if (mLogical)
        mChanged.emplace_back(box.mX, box.mY);
    else if (mGameBoard)
        mGameBoard->RecordBox(box.mX, box.mY, box.mCapturedBy);
}
} // namespace game
