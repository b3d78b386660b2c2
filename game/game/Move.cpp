#include "game/game/Move.h"

#include "game/game/GameBoard.h"
#include "game/game/Line.h"
#include "game/game/MoveFactory.h"
#include "game/game/Player.h"

namespace game
{
void Move::Use(Player* player)
{
    // Only the board's own move of a line counts in the board's model; copies and moves made
    // apart from a board do not.
    if (!mUsed && mLine && mLine->GetMove() == this && mLine->mGameBoard)
        mLine->mGameBoard->RecordLine(mMoveID, player);
    mUsed = true;
    mUsedBy = player;
    if (mRenderable && mLine && player)
        mLine->Render(*player);
}

void Move::OnHoverIn()
{
    mLine->OnHoverIn();
}

void Move::OnHoverOut()
{
    mLine->OnHoverOut();
}

void Move::OnHighlight()
{
    mLine->OnHighlight();
}

void Move::OnRemoveHighlight()
{
    mLine->OnRemoveHighlight();
}

bool Move::Speculate(Player* player, GameStatus& status, GameBoard& board, const MoveList& moves)
{
    if (Speculated)
        Reset();
    Speculated = true;
    Use(player);
    return MoveFactory::Get().CheckBoxCaptured(*this, status, board, moves);
}

void Move::Reset()
{
    mUsed = false;
    mUsedBy = nullptr;
    Speculated = false;
}
} // namespace game
