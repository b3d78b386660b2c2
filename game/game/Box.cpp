#include "game/game/Box.h"

#include "game/game/GameBoard.h"
#include "game/game/GameStatus.h"
#include "game/game/Player.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"

namespace game
{
void Box::Captured(Player* player)
{
    mCaptured = true;
    mCapturedBy = player;
    if (mGameStatus)
        mGameStatus->OnBoxCaptured(*this);
}

void Box::Render()
{
    if (!mGameStatus || mGameStatus->mLogical || mRendered)
        return;
    mRendered = true;
    GameBoard* board = mGameStatus->mGameBoard;
    if (!board || !board->IsGameActive() || !mCapturedBy)
        return;
    mDisplay = board->Layer1()->New<engine::Image>("images/" + mCapturedBy->mName + "Box.png", BOX_WIDTH,
                                                   BOX_HEIGHT);
    mDisplay->SetPosition((mX - 0.5) * SEGMENT_WIDTH, (mY - 0.5) * SEGMENT_HEIGHT);
}
} // namespace game
