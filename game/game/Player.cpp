#include "game/game/Player.h"

#include "game/game/GameBoard.h"
#include "game/game/Move.h"
#include "game/core/Constants.h"

#include "engine/core/Engine.h"

#include <utility>

namespace game
{
namespace
{
// Clock readings are sums of frame times such as 1000/60 ms, so a turn's 120th frame at 60 fps
// may read 2000.00000000004 ms. The limit allows that much error in the player's favour: only
// a reading clearly past it is "more than" the limit, never one that float rounding put there.
constexpr double CLOCK_ERROR_MS = 0.001;

double NowMs()
{
    return engine::HasCurrent() ? engine::Current().GetClock().NowMs() : 0;
}
} // namespace

Player::Player(std::string name, bool isComputer, GameBoard* board, int difficulty)
    : mName(std::move(name)), mIsComputer(isComputer), mGameBoard(board), mDifficulty(difficulty)
{
}

void Player::CancelPending()
{
    mTurnClock.Cancel();
    mPendingStep.Cancel();
}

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
    const int id = board.Model().ChooseLine(mDifficulty, board.RandomInt, board.SearchOrder);
    return id ? board.MoveAt(id) : nullptr;
}

void Player::ComputerUseMove(Move* move)
{
    GameBoard* board = mGameBoard;
    if (!board->IsGameActive() || !engine::HasCurrent())
        return;
    auto& timers = engine::Current().GetTimers();
    const engine::DisplayObject* bound = board->VisualGroup();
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

int Player::TurnsStack() const
{
    return mGameBoard->TurnsStack(this);
}

void Player::SetTurnsStack(int moves)
{
    mGameBoard->SetTurnsStack(this, moves);
}

void Player::StartExtremeTimer()
{
    mTurnPausedTime = 0;
    mTurnStartTime = NowMs();
}

void Player::StopExtremeTimer()
{
    mTurnStartTime.reset();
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
    const double frame = now - mTurnLastCheck;
    mTurnLastCheck = now;
    if (!mTurnStartTime)
        return;
    if (board.GameState() != GAMESTATE_PAUSED)
    {
        mTurnPassedTime = now - *mTurnStartTime - mTurnPausedTime;
        if (board.TurnTimerProcess)
            board.TurnTimerProcess(false, mTurnPassedTime / TURN_LIMIT_MS);
        if (mTurnPassedTime > TURN_LIMIT_MS + CLOCK_ERROR_MS)
        {
            board.Console("Switching Turn");
            mOpponent->SetTurnsStack(2);
            // The computer's Play, run by the switch, has stopped the clock already; the
            // second stop is harmless and reports the stop to the hook once more.
            board.SwitchTurn();
            StopExtremeTimer();
        }
    }
    if (board.GameState() == GAMESTATE_PAUSED)
        mTurnPausedTime += frame;
}
} // namespace game
