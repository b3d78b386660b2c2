#include "game/scenes/GameScene.h"

#include "game/core/DeviceHelper.h"
#include "game/core/Helper.h"
#include "game/core/SceneManager.h"
#include "game/game/Player.h"
#include "game/media/SoundFactory.h"
#include "game/online/AnalyticsHelper.h"
#include "game/online/GameNetworkHelper.h"
#include "game/popups/ExtremeModeTutPopup.h"
#include "game/popups/LostPopupFactory.h"
#include "game/popups/PausedPopupFactory.h"
#include "game/popups/TimesUpPopupFactory.h"
#include "game/popups/WonPopupFactory.h"
#include "game/save/AchievementsFactory.h"
#include "game/save/GameDataHelper.h"
#include "game/save/ScoreHelper.h"

#include "engine/display/Image.h"
#include "engine/system/Engine.h"
#include "engine/ui/Button.h"

namespace game
{
namespace
{
constexpr const char* EXTREME_TUTORIAL_KEY = "ExtremeModeTut";

void GoToMenu(const engine::TouchEvent&)
{
    // The scene that showed the popup is destroyed by this switch; nothing of it is touched.
    if (SceneManager::IsLoaded())
        SceneManager::Get().CreateMenuScene();
}
} // namespace

GameScene::GameScene(Difficulty difficulty) : mDifficulty(difficulty) {}

GameScene::~GameScene() = default;

GameScene* GameScene::Current()
{
    if (!SceneManager::IsLoaded())
        return nullptr;
    return dynamic_cast<GameScene*>(SceneManager::Get().CurrentScene());
}

std::pair<int, int> GameScene::BoardSize(Difficulty difficulty)
{
    if (difficulty == DIFFICULTY_HARD || difficulty == DIFFICULTY_EXTREME)
        return {5, 7};
    return {4, 5};
}

std::string GameScene::ModeLabel(Difficulty difficulty)
{
    return AnalyticsHelper::AreaOf(difficulty);
}

double GameScene::PauseButtonLeft() const
{
    return engine::Current().Content().width - SCOREBOARD_SPACING - PAUSE_BUTTON_WIDTH;
}

void GameScene::Init()
{
    const auto& content = engine::Current().Content();
    const double w = content.width;
    const double h = content.height;

    auto background = std::make_unique<engine::Image>("images/background.png", w, h);
    background->SetPosition(w / 2, h / 2);

    // 2W x 240 centred on the top-left corner: only the top 120 units of it are on screen.
    auto header = std::make_unique<engine::Container>(2 * w, 2 * Regions.Header.Height);
    auto pause = BasePopupFactory::Get().CreateButton(
        "images/pauseButton.png", PAUSE_BUTTON_WIDTH, PAUSE_BUTTON_HEIGHT,
        [this](const engine::TouchEvent& e) { OnPauseButtonTouched(e); });
    pause->SetName("pause");
    pause->SetPosition(PauseButtonLeft() + PAUSE_BUTTON_WIDTH / 2, Regions.Header.Height / 2);
    Visuals.PauseButton = header->Add(std::move(pause));

    auto container = GameContainerFactory::Get().Create(Regions.Header.Height, Regions.Footer.Height);

    Visuals.Background = Add(std::move(background));
    Visuals.GameContainer = Add(std::move(container));
    Visuals.Header = Add(std::move(header));

    ScoreBoards = ScoreBoardFactory::Get().CreateScoreBoards(*Visuals.Header);
    // The plate stands left of the pause button by the button's width and 20 more: W - 220.
    Timer = TimerFactory::Get().CreateTimer(*Visuals.Header, PauseButtonLeft() - PAUSE_BUTTON_WIDTH - 20,
                                            *this, *this);

    Reset();

    // No music in Extreme: the request for none fades out what plays and forgets it.
    SoundFactory::Get().PlayMusic(mDifficulty == DIFFICULTY_EXTREME ? "" : "GameMusic");

    Indicator = std::make_unique<TurnIndicator>(*this, w, h);

    if (mDifficulty == DIFFICULTY_EXTREME)
    {
        const auto& data = GameDataHelper::Get().GetData().Data;
        const auto seen = data.find(EXTREME_TUTORIAL_KEY);
        if (seen == data.end() || !seen->is_boolean() || !seen->get<bool>())
        {
            Pause();
            // The save happens however the popup closes, even if the scene is gone by then.
            auto resume = WhileAlive([](GameScene& scene) { scene.Resume(); });
            ExtremeModeTutPopup::Get().Show(
                [resume]
                {
                    DataObject& saved = GameDataHelper::Get().GetData();
                    saved.Data[EXTREME_TUTORIAL_KEY] = true;
                    saved.Save();
                    resume();
                });
        }
    }

    auto suspended = WhileAlive([](GameScene& scene) { scene.OnAppSuspended(); });
    mAppEventsSubscription = engine::Current().GetAppEvents().Subscribe(
        [suspended](engine::AppEvent event)
        {
            if (event == engine::AppEvent::Suspend)
                suspended();
        });
}

void GameScene::Reset()
{
    SetScore(1, 0);
    SetScore(2, 0);
    Timer->Reset();
    Cursor.reset();
    Preview.reset();
    // The old view goes off the stage first, which ends the old board's clocks and steps.
    if (mView)
        mView->RemoveSelf();
    mView = nullptr;
    GameBoard.reset();
    const auto [across, down] = BoardSize(mDifficulty);
    GameBoard = CreateGame(across, down, mDifficulty);
    mView = Add(std::make_unique<BoardView>(*GameBoard, *Visuals.GameContainer->container));
    Preview = std::make_unique<LinePreview>(*mView, *this);
    Cursor = std::make_unique<BoardCursor>(*mView, *this);
    Resume();
}

std::unique_ptr<game::GameBoard> GameScene::CreateGame(int across, int down, Difficulty difficulty)
{
    auto board = std::make_unique<game::GameBoard>(across, down, difficulty);
    // The board belongs to this scene, so it may report to the scene.
    board->SetEvents(this);
    return board;
}

void GameScene::OnScores(int playerScore, int computerScore, int movesLeft)
{
    UpdateScoreBoard(playerScore, computerScore, movesLeft);
}

void GameScene::OnTurnSwitched(const Player& turn)
{
    if (Indicator)
        Indicator->OnTurnSwitched(turn.IsComputer());
}

void GameScene::OnTurnClock(bool isComputer, std::optional<double> fraction)
{
    if (Indicator)
        Indicator->OnTurnClock(isComputer, fraction);
}

void GameScene::OnSound(const std::string& name)
{
    if (SoundFactory::IsLoaded())
        SoundFactory::Get().PlaySFX(name);
}

void GameScene::OnBoardChanged()
{
    if (mView)
        mView->Refresh();
}

void GameScene::SetScore(int card, int score)
{
    if (ScoreBoards && (card == 1 || card == 2))
        ScoreBoards->Card(card).Set(score);
}

void GameScene::Pause()
{
    if (GameBoard)
        GameBoard->Pause();
}

void GameScene::Resume()
{
    if (GameBoard)
        GameBoard->Resume();
}

MatchState GameScene::State() const
{
    return GameBoard ? GameBoard->State() : MatchState::Paused;
}

void GameScene::OnAppSuspended()
{
    // Paused already means a popup is up (pause, tutorial or end of match): nothing to add.
    if (State() != MatchState::Running || MatchEnded())
        return;
    engine::TouchEvent ended;
    ended.phase = engine::Phase::Ended;
    OnPauseButtonTouched(ended);
}

bool GameScene::OnPauseButtonTouched(const engine::TouchEvent& event)
{
    if (event.phase != engine::Phase::Ended)
        return false;
    Pause();
    auto resume = WhileAlive([](GameScene& scene) { scene.Resume(); });
    // Leaving from here records nothing: no loss, no statistics, no save.
    mPausePopup = engine::RefTo(
        PausedPopupFactory::Get().Show([resume](const engine::TouchEvent&) { resume(); }, &GoToMenu));
    return true;
}

void GameScene::UpdateScoreBoard(int playerScore, int computerScore, int movesLeft)
{
    SetScore(1, playerScore);
    SetScore(2, computerScore);
    if (movesLeft != 0)
        return;

    const double ms = Timer ? Timer->TimePassed() : 0;
    const double hundredths = Helper::Round(ms / 10);
    Pause();
    // Time over came first: the board filled behind its popup, and only the cards change.
    if (MatchEnded())
        return;

    ClosePausePopup();
    // A tie is a loss: only a strictly greater score wins.
    if (playerScore > computerScore)
        RecordWin(playerScore, ms, hundredths);
    else
        RecordLoss(playerScore, ms);
    GameDataHelper::Get().GetData().Save();
}

void GameScene::RecordWin(int playerScore, double ms, double hundredths)
{
    const std::string mode = ModeLabel(mDifficulty);
    AnalyticsHelper::Get().Event(AnalyticsHelper::LEVEL_WIN, playerScore, mode);
    AnalyticsHelper::Get().Tag(AnalyticsHelper::TagKey(true, mDifficulty), RaiseStat("Wins"));

    // The match time is a difference of two frame times, each a rounded multiple of 1000/60,
    // so a match of exactly 30 s can come out a few 1e-12 ms above it. The limits are whole
    // milliseconds: a nanosecond's rounding keeps such a match within them.
    const double seconds = Helper::Round(ms, 6) / 1000;
    const char* within30 = nullptr;
    const char* within45 = nullptr;
    ScoreHelper& scores = ScoreHelper::Get();
    switch (mDifficulty)
    {
    case DIFFICULTY_NORMAL:
        scores.AddWinEasy();
        within30 = BEAT_COMPUTER_IN_30_SECS;
        within45 = BEAT_COMPUTER_IN_45_SECS;
        break;
    case DIFFICULTY_HARD:
        scores.AddWinHard();
        within30 = BEAT_COMPUTER_IN_30_SECS_HARD;
        within45 = BEAT_COMPUTER_IN_45_SECS_HARD;
        break;
    case DIFFICULTY_EXTREME:
        scores.AddWinExtreme();
        break;
    default:
        break;
    }
    if (within30 && seconds <= 30)
        AchievementsFactory::Get().UnlockAchievement(within30);
    else if (within45 && seconds <= 45)
        AchievementsFactory::Get().UnlockAchievement(within45);

    const bool best = scores.SaveBestTime(ms, mDifficulty);
    // Whole milliseconds on Android (the virtual clock's frames carry fractions).
    const bool android = DeviceHelper::Get().isAndroid;
    GameNetworkHelper::Get().PostScore(android ? Helper::Round(ms) : hundredths, mDifficulty);

    WonPopup& won = WonPopupFactory::Get().Show(ms, &GoToMenu);
    GameStatusPopupWindow = engine::RefTo(won);
    won.SetHighScore(best);
}

void GameScene::RecordLoss(int playerScore, double ms)
{
    AnalyticsHelper::Get().Tag(AnalyticsHelper::TagKey(false, mDifficulty), RaiseStat("Lost"));
    AnalyticsHelper::Get().Event(AnalyticsHelper::LEVEL_LOST, playerScore, ModeLabel(mDifficulty));
    GameStatusPopupWindow = engine::RefTo(LostPopupFactory::Get().Show(ms, &GoToMenu));
}

void GameScene::OnTimeOver()
{
    Pause();
    // The timer stops itself at its first report, and a full board pauses the scene (so the
    // timer holds): either way a match ends only once. The check keeps that true for any
    // other caller.
    if (MatchEnded())
        return;
    AnalyticsHelper::Get().Tag(AnalyticsHelper::TagKey(false, mDifficulty), RaiseStat("Lost"));
    GameStatusPopupWindow = engine::RefTo(TimesUpPopupFactory::Get().Show(&GoToMenu));
    GameDataHelper::Get().GetData().Save();
}

void GameScene::ClosePausePopup()
{
    // Closing by Close alone runs neither of the popup's callbacks: the scene stays paused.
    if (Popup* popup = mPausePopup.Get(); popup && popup->IsOpen())
        popup->Close();
    mPausePopup.Reset();
}

int GameScene::RaiseStat(const char* counter)
{
    // GetData makes sure Stats holds every mode with both counters.
    auto& value = GameDataHelper::Get().GetData().Data["Stats"][ModeLabel(mDifficulty)][counter];
    const int raised = GameDataHelper::Increased(GameDataHelper::CountOf(value));
    value = raised;
    return raised;
}

std::function<void()> GameScene::WhileAlive(std::function<void(GameScene&)> fn)
{
    return engine::Bind(*this, [this, fn = std::move(fn)] { fn(*this); });
}

void GameScene::OnDestroy()
{
    if (mAppEventsSubscription && engine::HasCurrent())
        engine::Current().GetAppEvents().Unsubscribe(mAppEventsSubscription);
    mAppEventsSubscription = 0;
}
} // namespace game
