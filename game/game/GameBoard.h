#pragma once

#include "game/game/BoardModel.h"
#include "game/game/Forward.h"

#include "engine/core/Geometry.h"
#include "engine/input/Touch.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class DisplayObject;
class Group;
} // namespace engine

namespace game
{
struct GameStatus;

// Board units, before the board is scaled to fit its container.
constexpr double SEGMENT_WIDTH = 140;  // between neighbouring corners, across
constexpr double SEGMENT_HEIGHT = 152; // between neighbouring corners, down
// What fitting into the container takes off its height (content units): the room above the
// top row of dots and below the bottom one.
constexpr double BOARD_FIT_MARGIN = 44;
constexpr double BOX_WIDTH = 110; // captured box image
constexpr double BOX_HEIGHT = 122;
constexpr double CORNER_WIDTH = 32;  // thickness across a vertical line's touch area, less 20
constexpr double CORNER_HEIGHT = 32; // thickness across a horizontal line's touch area, less 20

// The board of one match: the turn flow and the presentation around its rules. The rules'
// state (drawn lines, held boxes, whose turn it is, the turn stacks) lives in a BoardModel;
// UseMove applies a move there and then makes the board's objects follow it (the move and its
// drawn line, the credited and drawn boxes, the scores, sounds and the next Play). The
// corners, lines, moves, status and players are the objects the rules name, for the hooks,
// the driver and the speculative copies. Made by GameBoardFactory::Create.
//
// Presentation. With a container the board builds VisualGroup with Layer1 (drawn lines, then
// boxes), Layer2 (highlight and hover lines) and Layer3 (dots, then touch areas in move-id
// order), fits it into the container and watches the container's touches. The board owns
// VisualGroup until the game scene takes it with TakeVisualGroup() and puts it above the
// container. Made without a container the board has no display at all: the rules run the
// same, which is how the model is tested.
//
// Lifetime. The board is active (IsGameActive) while VisualGroup and Layer2 exist and are not
// removed; a board without presentation is never active, so its computer never moves. Removing
// VisualGroup (with its scene) cancels the computer's pending steps and the turn clock, which
// are bound to it. Every callback the board hands out (touch handlers, timers, the frame
// listener) also checks that the board still exists and is active, so the board and its group
// may be destroyed in either order. A board must not outlive its engine.
struct GameBoard
{
  public:
    GameBoard(int across, int down, int difficulty);
    ~GameBoard();
    GameBoard(const GameBoard&) = delete;
    GameBoard& operator=(const GameBoard&) = delete;

    // Fixed when the board is made.
    const int mDifficulty;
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
    // The real status.
    game::GameStatus* GameStatus() const { return mGameStatus.get(); }
    // The player whose turn it is (the model's turn); the human at creation.
    Player* Turn() const { return mPlayers[static_cast<std::size_t>(mModel.Turn())].get(); }

    // Whether touches on lines act.
    bool IsInteractive() const { return mInteractive; }
    // The move whose hover line is shown, or null.
    Move* HoveredMove() const { return mHoveredMove; }
    // GAMESTATE_RESUME or GAMESTATE_PAUSED once the scene sets it; 0 before. The scene copies
    // its own state here; the turn clock reads it.
    int GameState() const { return mGameState; }
    void SetGameState(int state) { mGameState = state; }

    // The container given to Create, and the board's display group with its three layers
    // (all null without presentation).
    engine::DisplayObject* VisualGroupRelative() const { return mVisualGroupRelative; }
    engine::Group* VisualGroup() const { return mVisualGroup; }
    engine::Group* Layer1() const { return mLayer1; }
    engine::Group* Layer2() const { return mLayer2; }
    engine::Group* Layer3() const { return mLayer3; }

    // Hooks. UpdateScoreBoard (player score, computer score, moves left) is called once after
    // every capturing move with all of its boxes counted; the call with 0 moves left is the
    // end of the match. TurnTimerProcess (is-computer, fraction of the turn used or none)
    // reports the Extreme turn clock. Both may be empty.
    std::function<void(int playerScore, int computerScore, int movesLeft)> UpdateScoreBoard;
    std::function<void(bool isComputer, std::optional<double> fraction)> TurnTimerProcess;
    // What SwitchTurn runs: the board's own switch (BaseSwitchTurn) unless replaced. A scene
    // that wants to follow the switch wraps it:
    //   auto own = board->SwitchTurnHook;
    //   board->SwitchTurnHook = [own, this] { own(); FollowTurn(); };
    std::function<void()> SwitchTurnHook;
    // Sound effects; SoundFactory::PlaySFX (when loaded) unless replaced.
    std::function<void(const std::string& name)> PlaySFX;
    // Chance: a uniform integer in [lo, hi] (the engine's generator) and the computer's
    // search order over n moves (Helper::GenerateRandomizeTable). Model tests without an
    // engine set their own.
    std::function<int(int lo, int hi)> RandomInt;
    std::function<std::vector<int>(int n)> SearchOrder;

    bool HasCornerOnBoard(int x, int y) const;
    // The corner at column x, row y, or null off the board.
    Corner* CornerAt(int x, int y) const;
    // The real move with this id, or null.
    Move* MoveAt(int id) const;

    // The rules' state of the real board. UseMove and SwitchTurn change it; a line drawn or a
    // box credited on the board's objects by other means (a position set up by the driver, a
    // test) reaches it through RecordLine and RecordBox, called by the real moves' Use and the
    // real status's boxes.
    const BoardModel& Model() const { return mModel; }
    // 1 for Players()[1], 2 for Players()[2], BoardModel::NOBODY for anyone else.
    int PlayerNumber(const Player* player) const;
    void RecordLine(int id, const Player* by) { mModel.Draw(id, PlayerNumber(by)); }
    void RecordBox(int x, int y, const Player* by) { mModel.Take(mModel.BoxIndex(x, y), PlayerNumber(by)); }
    int TurnsStack(const Player* player) const { return mModel.TurnsStack(PlayerNumber(player)); }
    void SetTurnsStack(const Player* player, int moves) { mModel.SetTurnsStack(PlayerNumber(player), moves); }

    // Uses the move for the player in Turn and carries the turn on.
    void UseMove(Move* move);
    void SwitchTurn();
    void BaseSwitchTurn();
    // Draws new captures of the real status and reports scores and moves left.
    void RefreshScores();
    void SetInteractive(bool interactive) { mInteractive = interactive; }
    void OnMoveHovered(Move* move);
    void OnMoveTouched(Move* move);
    // Every phase of a touch on the container clears the hover, interactive or not.
    bool BoardTouchedOutside(const engine::TouchEvent& event);

    bool HasPresentation() const { return mVisualGroup != nullptr; }
    bool IsGameActive() const;
    // Hands the display group to the caller (the game scene), which must put it in the tree.
    // The board keeps its pointers to the group and layers.
    std::unique_ptr<engine::Group> TakeVisualGroup();

    // For tests and the headless driver.
    int MovesLeft() const;
    // Centre of line `id`'s touch area in content units; none without presentation.
    std::optional<engine::Point> LineTouchCentre(int id) const;
    // The move whose line the computer is highlighting, if any.
    std::optional<int> HighlightedMoveID() const;
    // One char per move id 1 ... N: '.' undrawn, 'P' player, 'C' computer.
    std::string LinesString() const;
    // One char per box, box (x, y) at (y - 1) * mXCount + (x - 1): '.', 'P' or 'C'.
    std::string BoxesString() const;
    // The board's part of the driver's "game" dump member: difficulty, size, state, turn,
    // scores, moves_left, lines, boxes, hover, highlight, interactive and turn_stack.
    nlohmann::json Dump() const;
    // Sets up a position before the first move, in the forms of LinesString and
    // BoxesString: the lines are drawn for their players, the boxes credited and drawn, and
    // the scores refreshed; the turn stays where it is. Refused, with a reason and nothing
    // changed, when a move was made already, the computer has the turn, a text has the wrong
    // length or letters, a box is credited without its four sides, or a box with four sides
    // has no owner.
    std::optional<std::string> ApplyPosition(const std::string& lines, const std::string& boxes);

    // Console line through the engine, when there is one.
    void Console(const std::string& text) const;
    // Wraps a callback so that it does nothing once this board is destroyed.
    engine::TouchHandler GuardTouch(engine::TouchHandler handler) const;
    std::function<void()> Guard(std::function<void()> fn) const;

  private:
    friend class GameBoardFactory;

    // Builds the display group and its layers (Create, before anything is drawn).
    void CreatePresentation();
    // Scales the display group to fit the container and centres the grid of corners in it.
    void FitIntoContainer();

    std::vector<std::vector<std::unique_ptr<Corner>>> mCorners;
    std::vector<std::unique_ptr<Line>> mLines;
    MoveList mMoves;
    std::vector<std::unique_ptr<Move>> mOwnedMoves;
    std::array<std::unique_ptr<Player>, 3> mPlayers;
    std::unique_ptr<game::GameStatus> mGameStatus;
    // The rules' state of the real board; the objects above follow it.
    BoardModel mModel;

    bool mInteractive = true;
    Move* mHoveredMove = nullptr;
    int mGameState = 0;

    engine::DisplayObject* mVisualGroupRelative = nullptr;
    engine::Group* mVisualGroup = nullptr;
    engine::Group* mLayer1 = nullptr;
    engine::Group* mLayer2 = nullptr;
    engine::Group* mLayer3 = nullptr;
    std::unique_ptr<engine::Group> mOwnedVisualGroup;
    std::shared_ptr<const bool> mVisualGroupAlive;
    std::shared_ptr<const bool> mLayer2Alive;
    std::shared_ptr<int> mLifeToken; // expires with the board; guarded callbacks hold it weakly
};
} // namespace game
