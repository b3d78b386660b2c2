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

    std::string mName; // "player" or "computer": picks the line and box images
    bool mIsComputer = false;
    GameBoard* mGameBoard = nullptr;
    int mDifficulty = 0; // DIFFICULTY_* for the computer; 0 for the human
    Player* mOpponent = nullptr;

    // The human's Extreme turn clock, in ms of the engine clock. Stopped while TurnStartTime
    // is empty.
    std::optional<double> TurnStartTime;
    double TurnPausedTime = 0; // paused time since TurnStartTime
    double TurnPassedTime = 0; // running time of the current move, as last worked out
    double TurnLastCheck = 0;  // clock reading of the previous frame

    // The human's per-frame clock callback and the computer's pending move step; both are
    // bound to the board's display group and end with it.
    engine::ListenerHandle mTurnClock;
    engine::TimerHandle mPendingStep;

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

  private:
    void PlayHuman();
    void PlayComputer();
};
} // namespace game
