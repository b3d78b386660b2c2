#pragma once

#include "game/core/Constants.h"
#include "game/core/Scene.h"
#include "game/game/BoardCursor.h"
#include "game/game/BoardView.h"
#include "game/game/GameBoard.h"
#include "game/game/LinePreview.h"
#include "game/game/MatchEvents.h"
#include "game/popups/BasePopupFactory.h"
#include "game/scenes/GameContainerFactory.h"
#include "game/scenes/ScoreBoardFactory.h"
#include "game/scenes/TimerFactory.h"
#include "game/scenes/TurnIndicator.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine
{
class Button;
class Container;
class Image;
} // namespace engine

namespace game
{
struct SceneRegion
{
    double Height = 120; // content units
};

struct SceneRegions
{
    SceneRegion Header;
    SceneRegion Footer;
};

// One match: header (score cards, match timer, pause button), the framed board area, the
// turn indicator in the footer, and the board. Made by GameSceneFactory::Create; each match
// is a new scene. It owns the board (the match without display), the board's view (a child
// group), the cards, the timer and the indicator, and listens to the board's events. Everything
// it starts is bound to itself or a child (the timer's tick, the indicator's tweens, the
// board's pending steps and turn clock, bound to the view), so destroying the scene ends all
// of it.
//
// The match ends once: by a full board (UpdateScoreBoard with no move left) or by time over
// (OnTimeOver), whichever comes first; GameStatusPopupWindow marks that it has ended.
class GameScene : public Scene, public MatchTimer::Host, private MatchEvents
{
  public:
    static constexpr double PAUSE_BUTTON_WIDTH = 94;
    static constexpr double PAUSE_BUTTON_HEIGHT = 92;

    explicit GameScene(Difficulty difficulty);
    ~GameScene() override;
    const char* Kind() const override { return "game"; }

    // The game scene that is SceneManager's current scene, or nullptr.
    static GameScene* Current();

    // Boxes across and down of the board for a difficulty: 5 x 7 in Hard and Extreme,
    // 4 x 5 otherwise.
    static std::pair<int, int> BoardSize(Difficulty difficulty);
    // "Easy", "Hard" or "Extreme": the mode's member of Stats and its analytics area.
    static std::string ModeLabel(Difficulty difficulty);

    // Builds everything after the root (which the constructor is): background, header and
    // pause button, container, cards, timer, Reset, music, indicator, Extreme tutorial. Run
    // once, by the factory; a scene without it is a bare group (tests use one).
    void Init();

    // Starts the match: cards to 0, timer to 02:00, a new board and its view, running.
    void Reset();
    // A board for the scene that reports its events to the scene. It has no view yet.
    std::unique_ptr<game::GameBoard> CreateGame(int across, int down, Difficulty difficulty);
    // Card 1 is the player's, card 2 the computer's.
    void SetScore(int card, int score);
    // Only set the board's state; the timer and the turn clock read it.
    void Pause();
    void Resume();
    // The board's state; paused while there is no board (the scene is being built).
    MatchState State() const;
    // The board's view, a child of this scene; null before the first Reset.
    BoardView* View() const { return mView; }
    bool OnPauseButtonTouched(const engine::TouchEvent& event);
    // The application goes to the background (window minimised or out of focus): a running
    // match pauses behind the pause popup, exactly as the pause button does. A match that is
    // already paused, or over, is left as it is, and so is everything on resume.
    void OnAppSuspended();

    // The board's score report; the call with no move left ends the match.
    void UpdateScoreBoard(int playerScore, int computerScore, int movesLeft);
    // The match timer's report that the time is up.
    void OnTimeOver() override;
    // Whether the match timer stands still: the board's state is paused.
    bool MatchPaused() const override { return State() == MatchState::Paused; }

    // Left edge of the pause button (content units): W - 12 - 94.
    double PauseButtonLeft() const;

    const Difficulty mDifficulty;
    SceneRegions Regions;

    struct VisualPieces
    {
        engine::Image* Background = nullptr;
        engine::Container* Header = nullptr;
        engine::Button* PauseButton = nullptr;
        game::GameContainer* GameContainer = nullptr;
    };
    VisualPieces Visuals;

    std::unique_ptr<ScoreBoardSet> ScoreBoards;
    std::unique_ptr<MatchTimer> Timer;
    std::unique_ptr<game::GameBoard> GameBoard;
    std::unique_ptr<TurnIndicator> Indicator;
    // The keyboard's cursor and the mouse-over preview, each in a group over the view; both
    // hold the view and their group weakly.
    std::unique_ptr<BoardCursor> Cursor;
    std::unique_ptr<LinePreview> Preview;
    // The popup that ended the match: empty during play, and once set never set back (its
    // Id() stays, also after the popup is gone).
    engine::ObjectRef<Popup> GameStatusPopupWindow;
    bool MatchEnded() const { return GameStatusPopupWindow.Id() != 0; }

  protected:
    void OnDestroy() override;

  private:
    // Wraps a callback that may run after the scene is gone (a popup's): it runs only while
    // this scene is still in the tree.
    std::function<void()> WhileAlive(std::function<void(GameScene&)> fn);
    // The board's events.
    void OnScores(int playerScore, int computerScore, int movesLeft) override;
    void OnTurnSwitched(const Player& turn) override;
    void OnTurnClock(bool isComputer, std::optional<double> fraction) override;
    void OnSound(const std::string& name) override;
    void OnBoardChanged() override;
    void RecordWin(int playerScore, double ms, double hundredths);
    void RecordLoss(int playerScore, double ms);
    // Adds one to Stats[mode][counter] in the save data and returns the new count.
    int RaiseStat(const char* counter);
    // The end-of-match popup goes up in place of a pause popup that is still open (the
    // computer can fill the board behind it); otherwise that popup would outlive the match.
    void ClosePausePopup();

    BoardView* mView = nullptr; // a child of this scene
    engine::ObjectRef<Popup> mPausePopup;
    int mAppEventsSubscription = 0;
};
} // namespace game
