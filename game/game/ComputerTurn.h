#pragma once

#include "game/game/Forward.h"

#include "engine/core/Handle.h"

#include <optional>

namespace engine
{
class DisplayObject;
}

namespace game
{
// The computer's move on the screen: the chosen line is highlighted after one step and used
// one step later. The board owns it; both steps are bound to the board's view.
class ComputerTurn
{
  public:
    static constexpr double COMPUTER_STEP_MS = 200; // each of the two pauses of a computer move

    explicit ComputerTurn(GameBoard& board) : mBoard(board) {}
    ~ComputerTurn();
    ComputerTurn(const ComputerTurn&) = delete;
    ComputerTurn& operator=(const ComputerTurn&) = delete;

    // Starts showing and making the move; the steps end early if `bound` is removed.
    void Start(Move& move, const engine::DisplayObject& bound);
    // The line the computer is showing, between the two steps.
    std::optional<int> Highlighted() const;
    void Cancel();

  private:
    GameBoard& mBoard;
    engine::TimerHandle mPendingStep;
    int mHighlighted = 0; // 0 while nothing is shown
};
} // namespace game
