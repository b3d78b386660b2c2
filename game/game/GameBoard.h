#pragma once

#include "game/core/Constants.h"
#include "game/game/BoardModel.h"
#include "game/game/ComputerTurn.h"
#include "game/game/Forward.h"
#include "game/game/TurnClock.h"

#include "engine/core/Result.h"
#include "engine/display/ObjectRef.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game
{
// Board units, before the board's view is scaled to fit its container.
constexpr double SEGMENT_WIDTH = 140;  // between neighbouring corners, across
constexpr double SEGMENT_HEIGHT = 152; // between neighbouring corners, down
// What fitting into the container takes off its height (content units): the room above the
// top row of dots and below the bottom one.
constexpr double BOARD_FIT_MARGIN = 44;
constexpr double BOX_WIDTH = 110; // captured box image
constexpr double BOX_HEIGHT = 122;
constexpr double CORNER_WIDTH = 32;  // thickness across a vertical line's touch area, less 20
constexpr double CORNER_HEIGHT = 32; // thickness across a horizontal line's touch area, less 20

// One match, without any display: the board's model, the turn flow, the human's Extreme turn
// clock, the computer's steps and whether the match is paused. It says what happened through
// one MatchEvents listener. Made by GameBoardFactory::Create.
//
// The model is the only record of drawn lines, held boxes, the turn and the turn stacks. The
// corners, lines, moves, status and players are the objects the rules name; each is a view
// that asks the model.
//
// A board runs its clocks and the computer's steps only once it is attached to a display
// object (its view, Attach): they are bound to that object and end when it is removed. A board
// that was never attached, or whose object is gone, is not active and its computer never moves:
// that is how the rules are tested on their own. The board cancels what it started when it is
// destroyed, so nothing it scheduled outlives it. Its view refers to it: whoever owns both
// takes the view off the stage no later than the board goes (the game scene removes itself,
// with the view, before it frees either).
struct GameBoard
{
  public:
    GameBoard(int across, int down, Difficulty difficulty);
    ~GameBoard();
    GameBoard(const GameBoard&) = delete;
    GameBoard& operator=(const GameBoard&) = delete;

    // Fixed when the board is made.
    const Difficulty mDifficulty;
    const int mXCount; // boxes across
    const int mYCount; // boxes down
    const int mXCornersCount;
    const int mYCornersCount;
    const double mWidth; // board units
    const double mHeight;

    // Corners()[x][y] for x in 1 ... mXCornersCount, y in 1 ... mYCornersCount; index 0 is empty.
    const std::vector<std::vector<std::unique_ptr<Corner>>>& Corners() const { return mCorners; }
    // Lines()[i - 1] is line i; Moves()[i - 1] is its move, with mMoveID i.
    const std::vector<std::unique_ptr<Line>>& Lines() const { return mLines; }
    const MoveList& Moves() const { return mMoves; }
    // Players()[1] the human, Players()[2] the computer; Players()[0] is empty.
    const std::array<std::unique_ptr<Player>, 3>& Players() const { return mPlayers; }
    game::GameStatus* GameStatus() const { return mGameStatus.get(); }
    const BoardModel& Model() const { return mModel; }
    // The player whose turn it is (the model's turn); the human at creation.
    Player* Turn() const { return PlayerAt(mModel.Turn()); }
    // The player in `seat`; null for Nobody and Neither.
    Player* PlayerAt(Seat seat) const;

    bool HasCornerOnBoard(int x, int y) const;
    // The corner at column x, row y, or null off the board.
    Corner* CornerAt(int x, int y) const;
    // The move with this id, or null.
    Move* MoveAt(int id) const;
    int MovesLeft() const { return mModel.LinesLeft(); }

    // Whether the human's touches on lines act: true on the human's turns.
    bool IsInteractive() const { return mInteractive; }
    void SetInteractive(bool interactive) { mInteractive = interactive; }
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

    // Binds the turn clock and the computer's steps to `bound` (the board's view) and starts
    // the clock's per-frame step. Once only.
    void Attach(const engine::DisplayObject& bound);
    bool IsGameActive() const;

    // Uses the move for the player in Turn and carries the turn on.
    void UseMove(Move* move);
    // The other player has the turn and plays.
    void SwitchTurn();
    // Starts `player`'s turn, or its next move within the turn: the human's turn makes the
    // board interactive (and starts the Extreme clock); the computer's stops the clock,
    // makes the board not interactive and, while the board is active, shows and makes its
    // choice.
    void Play(Player& player);
    void ComputerUseMove(Move* move);
    // Reports scores and moves left (and has the view draw new captures).
    void RefreshScores();

    // Hand-made positions (Move::Use, Box::Captured): the model changes, nothing is scored.
    void DrawLine(int id, Seat seat);
    void TakeBox(int box, Seat seat);
    void SetTurnsStack(Seat seat, int moves) { mModel.SetTurnsStack(seat, moves); }

    TurnClock& Clock() { return mClock; }
    const TurnClock& Clock() const { return mClock; }
    // The move whose line the computer is showing, if any.
    std::optional<int> HighlightedMoveID() const { return mComputerTurn.Highlighted(); }

    // One char per move id 1 ... N: '.' undrawn, 'P' player, 'C' computer.
    std::string LinesString() const;
    // One char per box, box (x, y) at (y - 1) * mXCount + (x - 1): '.', 'P' or 'C'.
    std::string BoxesString() const;
    // Sets up a position before the first move, in the forms of LinesString and
    // BoxesString: the lines are drawn for their players, the boxes credited, and the scores
    // reported; the turn stays where it is. Refused, with a reason and nothing changed, when a
    // move was made already, the computer has the turn, a text has the wrong length or
    // letters, a box is credited without its four sides, or a box with four sides has no owner.
    engine::Status ApplyPosition(const std::string& lines, const std::string& boxes);

    // What the parts of the match tell the listener.
    void BoardChanged();
    void ReportTurnClock(bool isComputer, std::optional<double> fraction);
    // Console line through the engine, when there is one.
    void Console(const std::string& text) const;

  private:
    friend class GameBoardFactory;

    std::vector<std::vector<std::unique_ptr<Corner>>> mCorners;
    std::vector<std::unique_ptr<Line>> mLines;
    MoveList mMoves;
    std::vector<std::unique_ptr<Move>> mOwnedMoves;
    std::array<std::unique_ptr<Player>, 3> mPlayers;
    std::unique_ptr<game::GameStatus> mGameStatus;
    BoardModel mModel;

    bool mInteractive = true;
    MatchState mState = MatchState::Running;
    MatchEvents* mEvents = nullptr;
    BoardModel::RandomInt mRandomInt;
    BoardModel::SearchOrder mSearchOrder;

    // The display object the clocks are bound to (the view), kept weakly: the board never
    // owns it and may outlive it.
    engine::ObjectRef<const engine::DisplayObject> mBound;
    TurnClock mClock{*this};
    ComputerTurn mComputerTurn{*this};
};
} // namespace game
