#pragma once

#include "game/core/Constants.h"
#include "game/game/BoardModel.h"
#include "game/game/ComputerTurn.h"
#include "game/game/Player.h"
#include "game/game/TurnClock.h"

#include "engine/core/Result.h"
#include "engine/display/ObjectRef.h"

#include <optional>
#include <string>
#include <vector>

namespace game
{
class MatchEvents;

// One match, without any display: the board's model and the turn flow around it, the human's
// Extreme turn clock, the computer's steps and whether the match is paused. It says what
// happened through one MatchEvents listener.
//
// The model is the only record of drawn lines, held boxes, the turn and the turn stacks; the
// board's corners, lines, moves, boxes and players are values made from it on demand
// (Corner, Line, Move, Box, Player). The human has the first turn.
//
// A board runs its clocks and the computer's steps only once it is attached to a display
// object (its view, Attach): they are bound to that object and end when it is removed. A board
// that was never attached, or whose object is gone, is not active and its computer never moves:
// that is how the rules are tested on their own. The board cancels what it started when it is
// destroyed, so nothing it scheduled outlives it. Its view refers to it: whoever owns both
// takes the view off the stage no later than the board goes (the game scene removes itself,
// with the view, before it frees either).
class GameBoard
{
  public:
    GameBoard(int across, int down, Difficulty difficulty);
    ~GameBoard();
    GameBoard(const GameBoard&) = delete;
    GameBoard& operator=(const GameBoard&) = delete;

    Difficulty GetDifficulty() const { return mDifficulty; }
    const BoardModel& Model() const { return mModel; }
    // The player whose turn it is (the model's turn).
    Player Turn() const { return {mModel, mModel.Turn()}; }
    Player PlayerAt(Seat seat) const { return {mModel, seat}; }
    int MovesLeft() const { return mModel.LinesLeft(); }

    // Whether the human's touches on lines act: on the human's turns.
    bool IsInteractive() const { return mModel.Turn() == Seat::Player; }
    // Running from creation; the game scene pauses it behind its popups. The turn clock does
    // not count paused time; the computer's move under way completes.
    MatchState State() const { return mState; }
    void Pause() { mState = MatchState::Paused; }
    void Resume() { mState = MatchState::Running; }

    void SetEvents(MatchEvents* events) { mEvents = events; }
    // The computer's chance: a uniform integer in [lo, hi] (the engine's generator unless
    // set) and its search order over n lines (Helper::GenerateRandomizeTable unless set).
    void SetChance(BoardModel::RandomInt randomInt, BoardModel::SearchOrder searchOrder);
    int RandomInt(int lo, int hi) const { return mRandomInt(lo, hi); }
    std::vector<int> SearchOrder(int n) const { return mSearchOrder(n); }
    // The computer's choice for the board as it is now (BoardModel::ChooseLine at the
    // board's difficulty, with the board's chance); the board is not touched. 0 when no line
    // is left.
    int ChooseLine() const;

    // Binds the turn clock and the computer's steps to `bound` (the board's view) and starts
    // the clock's per-frame step. Once only.
    void Attach(const engine::DisplayObject& bound);
    bool IsGameActive() const;

    // Uses line `id` for the player in turn and carries the turn on; an unknown or drawn line
    // changes nothing.
    void UseMove(int id);
    // The other player has the turn and plays: the human's turn starts the Extreme clock; the
    // computer's stops it and, while the board is active, shows and makes its choice.
    void SwitchTurn();
    // Reports scores and moves left (and has the view draw new captures).
    void RefreshScores();

    // Hand-made positions: the model changes, nothing is scored or played.
    void DrawLine(int id, Seat seat);
    void TakeBox(int box, Seat seat);
    void SetTurnsStack(Seat seat, int moves) { mModel.SetTurnsStack(seat, moves); }

    TurnClock& Clock() { return mClock; }
    const TurnClock& Clock() const { return mClock; }
    // The line the computer is showing, if any.
    std::optional<int> HighlightedMoveID() const { return mComputerTurn.Highlighted(); }

    // Sets up a position before the first move (position::Apply's texts): the lines are drawn
    // for their players, the boxes credited, and the scores reported; the turn stays where
    // it is. Refused, with a reason and nothing changed, when a move was made already, the
    // computer has the turn, or the texts are refused.
    engine::Status ApplyPosition(const std::string& lines, const std::string& boxes);

  private:
    // Starts the turn of the player in Turn, or its next move within the turn.
    void Play();
    void BoardChanged();

    const Difficulty mDifficulty;
    BoardModel mModel;
    MatchState mState = MatchState::Running;
    MatchEvents* mEvents = nullptr;
    BoardModel::RandomInt mRandomInt;
    BoardModel::SearchOrder mSearchOrder;

    // The display object the clocks are bound to (the view), kept weakly: the board never
    // owns it and may outlive it.
    engine::ObjectRef<const engine::DisplayObject> mBound;
    // Declared after everything their hooks read, so they go first.
    TurnClock mClock;
    ComputerTurn mComputerTurn;
};
} // namespace game
