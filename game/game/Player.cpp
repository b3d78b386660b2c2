#include "game/game/Player.h"

#include "game/game/GameBoard.h"
#include "game/game/GameStatus.h"
#include "game/game/GameStatusFactory.h"
#include "game/game/Move.h"
#include "game/game/MoveFactory.h"
#include "game/system/Constants.h"

#include "engine/core/Engine.h"

namespace game
{
namespace
{
double NowMs()
{
    return engine::HasCurrent() ? engine::Current().GetClock().NowMs() : 0;
}

Move* PickAtRandom(GameBoard& board, const MoveList& moves)
{
    return moves[static_cast<size_t>(board.RandomInt(1, static_cast<int>(moves.size())) - 1)];
}
} // namespace

void Player::Play()
{
    if (mIsComputer)
        PlayComputer();
    else
        PlayHuman();
}

void Player::PlayHuman()
{
    if (mOpponent && mOpponent->mDifficulty == DIFFICULTY_EXTREME)
        StartExtremeTimer();
    mGameBoard->SetInteractive(true);
}

void Player::PlayComputer()
{
    if (mDifficulty == DIFFICULTY_EXTREME && mOpponent)
        mOpponent->StopExtremeTimer();
    mGameBoard->SetInteractive(false);
    // An inactive board shows and makes no move, so there is nothing to choose for.
    if (!mGameBoard->IsGameActive())
        return;
    if (Move* move = ChooseMove())
        ComputerUseMove(move);
}

Move* Player::ChooseMove()
{
    GameBoard& board = *mGameBoard;
    MoveFactory& moves = MoveFactory::Get();
    const MoveList available = moves.GetAvailableMoves(board.Moves);
    if (available.empty())
        return nullptr;
    if (mDifficulty == DIFFICULTY_EASY)
        return PickAtRandom(board, available);

    auto status = GameStatusFactory::Get().DeepCopy(*board.GameStatus);
    MoveCopies copies = moves.DeepCopyMoves(board.Moves);

    // Capture scan. Boxes credited here stay credited in the speculative status; that cannot
    // change a later test of the scan, since each box is closed by one line only.
    MoveList capturing;
    for (Move* copy : copies.Moves)
    {
        if (copy->mUsed)
            continue;
        if (copy->Speculate(this, *status, board, copies.Moves))
            capturing.push_back(copy);
        copy->Reset();
    }
    if (!capturing.empty())
        return moves.GetMoveByMoveID(available, PickAtRandom(board, capturing)->mMoveID);
    if (mDifficulty == DIFFICULTY_NORMAL)
        return PickAtRandom(board, available);

    // Safe-line search: the first candidate in the search order after which no single reply
    // of the opponent captures. The order is only partly shuffled, which decides which of
    // several safe lines is played.
    const int n = static_cast<int>(copies.Moves.size());
    const std::vector<int> order = board.SearchOrder(n);
    for (int id : order)
    {
        Move* candidate = copies.Moves[static_cast<size_t>(id - 1)];
        if (candidate->mUsed)
            continue;
        candidate->Speculate(this, *status, board, copies.Moves);
        bool safe = true;
        for (Move* reply : copies.Moves)
        {
            if (reply->mUsed)
                continue;
            status->RestoreCaptures();
            const bool captures = reply->Speculate(mOpponent, *status, board, copies.Moves);
            reply->Reset();
            if (captures)
            {
                safe = false;
                break;
            }
        }
        candidate->Reset();
        if (safe)
            return moves.GetMoveByMoveID(available, candidate->mMoveID);
    }
    return PickAtRandom(board, available);
}

void Player::ComputerUseMove(Move* move)
{
    GameBoard* board = mGameBoard;
    if (!board->IsGameActive() || !engine::HasCurrent())
        return;
    auto& timers = engine::Current().GetTimers();
    const engine::DisplayObject* bound = board->VisualGroup;
    mPendingStep = timers.After(COMPUTER_STEP_MS,
                                board->Guard(
                                    [this, board, move, bound]
                                    {
                                        if (!board->IsGameActive())
                                            return;
                                        move->OnHighlight();
                                        mPendingStep = engine::Current().GetTimers().After(
                                            COMPUTER_STEP_MS,
                                            board->Guard(
                                                [this, board, move]
                                                {
                                                    if (!board->IsGameActive())
                                                        return;
                                                    move->OnRemoveHighlight();
                                                    board->Console("Player Move " + mName);
                                                    board->UseMove(move);
                                                }),
                                            bound);
                                    }),
                                bound);
}

void Player::StartExtremeTimer()
{
    TurnPausedTime = 0;
    TurnStartTime = NowMs();
}

void Player::StopExtremeTimer()
{
    TurnStartTime.reset();
    if (mGameBoard->TurnTimerProcess)
        mGameBoard->TurnTimerProcess(mIsComputer, std::nullopt);
}

void Player::TurnClockFrame()
{
    GameBoard& board = *mGameBoard;
    if (!board.IsGameActive())
    {
        mTurnClock.Cancel();
        return;
    }
    const double now = NowMs();
    const double frame = now - TurnLastCheck;
    TurnLastCheck = now;
    if (!TurnStartTime)
        return;
    if (board.mGameState != GAMESTATE_PAUSED)
    {
        TurnPassedTime = now - *TurnStartTime - TurnPausedTime;
        if (board.TurnTimerProcess)
            board.TurnTimerProcess(false, TurnPassedTime / TURN_LIMIT_MS);
        if (TurnPassedTime > TURN_LIMIT_MS)
        {
            board.Console("Switching Turn");
            mOpponent->TurnsStack = 2;
            // The computer's Play, run by the switch, has stopped the clock already; the
            // second stop is harmless and reports the stop to the hook once more.
            board.SwitchTurn();
            StopExtremeTimer();
        }
    }
    if (board.mGameState == GAMESTATE_PAUSED)
        TurnPausedTime += frame;
}
} // namespace game
