#include "game/game/GameStatusFactory.h"

#include "game/game/BoxFactory.h"
#include "game/game/GameBoard.h"
#include "game/game/GameStatus.h"

QUILLO_SINGLETON_IMPL(game::GameStatusFactory)

namespace game
{
std::unique_ptr<GameStatus> GameStatusFactory::Create(GameBoard* board)
{
    return CreateInternal(board, true);
}

std::unique_ptr<GameStatus> GameStatusFactory::CreateInternal(GameBoard* board, bool real)
{
    auto status = std::make_unique<GameStatus>(board, !real);
    // The boxes point back at their status, so they are made once it has its final address.
    status->mBoxes = BoxFactory::Get().CreateBoxes(board->mXCount, board->mYCount, status.get());
    return status;
}

std::unique_ptr<GameStatus> GameStatusFactory::DeepCopy(const GameStatus& source)
{
    auto copy = CreateInternal(source.mGameBoard, false);
    copy->mCaptureState.resize(source.mBoxes.size());
    for (size_t x = 0; x < source.mBoxes.size(); ++x)
    {
        auto& column = copy->mCaptureState[x];
        column.resize(source.mBoxes[x].size());
        for (size_t y = 0; y < source.mBoxes[x].size(); ++y)
        {
            const Box& from = source.mBoxes[x][y];
            column[y].Captured = from.IsCaptued();
            if (from.IsCaptued())
            {
                column[y].CapturedBy = from.CapturedBy();
                copy->mBoxes[x][y].Captured(from.CapturedBy());
            }
        }
    }
    copy->ForgetChanges();
    return copy;
}
} // namespace game
