#pragma once

#include "engine/core/Handle.h"

#include <functional>
#include <optional>
#include <utility>

namespace engine
{
class DisplayObject;
}

namespace game
{
// The computer's move on the screen: the chosen line is highlighted after one step and used
// one step later. It knows nothing of the match: its owner hears when the highlight changes
// and when the line is to be used. Both steps are bound to the board's view.
class ComputerTurn
{
  public:
    static constexpr double COMPUTER_STEP_MS = 200; // each of the two pauses of a computer move

    struct Hooks
    {
        std::function<void()> changed; // the highlight appeared or went
        std::function<void(int id)> use;
    };

    explicit ComputerTurn(Hooks hooks) : mHooks(std::move(hooks)) {}
    ~ComputerTurn();
    ComputerTurn(const ComputerTurn&) = delete;
    ComputerTurn& operator=(const ComputerTurn&) = delete;

    // Starts showing and making the move of line `id`; the steps end early if `bound` is
    // removed.
    void Start(int id, const engine::DisplayObject& bound);
    // The line the computer is showing, between the two steps.
    std::optional<int> Highlighted() const;
    void Cancel();

  private:
    Hooks mHooks;
    engine::TimerHandle mPendingStep;
    int mHighlighted = 0; // 0 while nothing is shown
};
} // namespace game
