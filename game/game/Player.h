#pragma once

#include "game/game/BoardModel.h"

#include <string>

namespace game
{
// Who plays in a seat of a board, made on demand: the human ("player") or the computer
// ("computer"). The turn stack is the model's; the computer's choice and its steps on the
// screen belong to the board.
class Player
{
  public:
    Player(const BoardModel& model, Seat seat) : mModel(&model), mSeat(seat) {}

    Seat GetSeat() const { return mSeat; }
    bool IsComputer() const { return mSeat == Seat::Computer; }
    // "player" or "computer": picks the line and box images.
    std::string Name() const { return SeatName(mSeat); }
    Player Opponent() const { return {*mModel, Other(mSeat)}; }
    // Moves without a capture still to make in the current turn (see BoardModel::UseLine).
    int TurnsStack() const { return mModel->TurnsStack(mSeat); }

    bool operator==(const Player& other) const { return mModel == other.mModel && mSeat == other.mSeat; }

    // "player", "computer", or "" for Nobody and Neither.
    static const char* SeatName(Seat seat)
    {
        return seat == Seat::Player ? "player" : seat == Seat::Computer ? "computer" : "";
    }

  private:
    const BoardModel* mModel;
    Seat mSeat;
};
} // namespace game
