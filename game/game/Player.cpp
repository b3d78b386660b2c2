/*
 * Forwards a player's actions to its board and finds its turn stack in the model by seat, so the
 * board must still be alive whenever these are called.
 */
#include "game/game/Player.h"

#include "game/game/GameBoard.h"

#include <utility>

namespace game
{
Player::Player(std::string name, Seat seat, GameBoard* board, std::optional<Difficulty> difficulty)
    : mName(std::move(name)), mSeat(seat), mIsComputer(seat == Seat::Computer), mGameBoard(board),
      mDifficulty(difficulty)
{
}

int Player::TurnsStack() const
{
    return mGameBoard->Model().TurnsStack(mSeat);
}

void Player::SetTurnsStack(int moves)
{
    mGameBoard->SetTurnsStack(mSeat, moves);
}

void Player::Play()
{
    mGameBoard->Play(*this);
}

Move* Player::ChooseMove() const
{
    const GameBoard& board = *mGameBoard;
    const int id = board.Model().ChooseLine(
        mDifficulty.value_or(board.mDifficulty), [&board](int lo, int hi) { return board.RandomInt(lo, hi); },
        [&board](int n) { return board.SearchOrder(n); });
    // Line ids start at 1, so 0 is free to mean that the model found no line.
    return id ? board.MoveAt(id) : nullptr;
}

void Player::ComputerUseMove(Move* move)
{
    mGameBoard->ComputerUseMove(move);
}
} // namespace game
