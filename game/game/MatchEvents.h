#pragma once

#include "game/game/Player.h"

#include <optional>
#include <string>

namespace game
{
// What a match tells the one who shows it. The board calls these on the listener it was
// given (GameBoard::SetEvents); every one does nothing unless overridden, and a board with no
// listener tells nobody.
class MatchEvents
{
  public:
    virtual ~MatchEvents() = default;

    // Once after every capturing move with all of its boxes counted, and after a position is
    // set up. The call with no move left is the end of the match.
    virtual void OnScores(int /*playerScore*/, int /*computerScore*/, int /*movesLeft*/) {}
    // The turn has passed; the board's Turn is the player to move now.
    virtual void OnTurnSwitched(const Player& /*turn*/) {}
    // The Extreme turn clock: the fraction of the human's turn used, or none once it stops.
    virtual void OnTurnClock(bool /*isComputer*/, std::optional<double> /*fraction*/) {}
    // A sound effect by name ("PlayerMove", "ComputerCapture", ...).
    virtual void OnSound(const std::string& /*name*/) {}
    // A line was drawn, a box taken or the computer's highlight moved: a view draws the
    // model as it is now.
    virtual void OnBoardChanged() {}
};
} // namespace game
