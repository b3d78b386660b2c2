#pragma once

#include "game/game/Forward.h"

#include "engine/core/Handle.h"

#include <optional>
#include <string>

namespace game
{
// The human (Players[1], "player") or the computer (Players[2], "computer") of one board.
struct Player
{
    static constexpr double TURN_LIMIT_MS = 2000;   // Extreme: running time per human move
    static constexpr double COMPUTER_STEP_MS = 200; // each of the two pauses of a computer move

    Player(std::string name, bool isComputer, GameBoard* board, int difficulty);

    // Fixed when the player is made.
    const std::string mName; // "player" or "computer": picks the line and box images
    const bool mIsComputer;
    GameBoard* const mGameBoard;
    const int mDifficulty; // DIFFICULTY_* for the computer; 0 for the human

    Player* Opponent() const { return mOpponent; }
    // The human's Extreme turn clock, in ms of the engine clock. Stopped while TurnStartTime
    // is empty.
    const std::optional<double>& TurnStartTime() const { return mTurnStartTime; }
    double TurnPausedTime() const { return mTurnPausedTime; } // paused time since TurnStartTime
    double TurnPassedTime() const { return mTurnPassedTime; } // running time of the current move
    double TurnLastCheck() const { return mTurnLastCheck; }   // clock reading of the previous frame

    void SetOpponent(Player* opponent) { mOpponent = opponent; }
    // Moves without a capture still to make in the current turn (see GameBoard::UseMove); 1 at
    // creation. Kept by the board's model.
    int TurnsStack() const;
    void SetTurnsStack(int moves);
    // Starts this player's turn, or its next move within the turn.
    void Play();

    // The computer's choice for the board as it is now (BoardModel::ChooseLine at this
    // player's difficulty, with the board's generator); the board is not touched. Null when
    // no move is left.
    Move* ChooseMove();
    // Highlights the move after 200 ms and uses it 200 ms later, if the board is still active.
    void ComputerUseMove(Move* move);

    void StartExtremeTimer();
    void StopExtremeTimer();
    // The clock's per-frame step.
    void TurnClockFrame();

    // Cancels the turn clock's frame callback and a pending computer step (the board's end).
    void CancelPending();

  private:
    friend class PlayerFactory;

    void PlayHuman();
    void PlayComputer();

    Player* mOpponent = nullptr;
    std::optional<double> mTurnStartTime;
    double mTurnPausedTime = 0;
    double mTurnPassedTime = 0;
    double mTurnLastCheck = 0;
    // The human's per-frame clock callback and the computer's pending move step; both are
    // bound to the board's display group and end with it.
    engine::ListenerHandle mTurnClock;
    engine::TimerHandle mPendingStep;
};
} // namespace game
