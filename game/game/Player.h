#pragma once

#include "game/core/Constants.h"
#include "game/game/BoardModel.h"
#include "game/game/Forward.h"

#include <optional>
#include <string>

namespace game
{
// Who plays: the human (Players[1], "player") or the computer (Players[2], "computer") of
// one board. Identity only: the turn clock and the computer's steps on the screen belong to
// the board, and the turn stack to its model.
struct Player
{
    Player(std::string name, Seat seat, GameBoard* board, std::optional<Difficulty> difficulty);

    // Fixed when the player is made.
    const std::string mName; // "player" or "computer": picks the line and box images
    const Seat mSeat;
    const bool mIsComputer;
    GameBoard* const mGameBoard;
    const std::optional<Difficulty> mDifficulty; // the computer's play; none for the human

    Player* Opponent() const { return mOpponent; }
    void SetOpponent(Player* opponent) { mOpponent = opponent; }
    // Moves without a capture still to make in the current turn (see GameBoard::UseMove); 1 at
    // creation. Kept by the board's model.
    int TurnsStack() const;
    void SetTurnsStack(int moves);
    // Starts this player's turn, or its next move within the turn (GameBoard::Play).
    void Play();

    // The computer's choice for the board as it is now (BoardModel::ChooseLine at this
    // player's difficulty, or the board's for the human, with the board's chance); the board
    // is not touched. Null when no move is left.
    Move* ChooseMove() const;
    // Highlights the move after 200 ms and uses it 200 ms later, while the board is active.
    void ComputerUseMove(Move* move);

  private:
    Player* mOpponent = nullptr;
};
} // namespace game
