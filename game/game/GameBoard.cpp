#include "game/game/GameBoard.h"

#include "game/core/Helper.h"
#include "game/game/MatchEvents.h"
#include "game/game/MatchLog.h"
#include "game/game/PositionText.h"

#include "engine/system/Engine.h"

#include <utility>

namespace game
{
GameBoard::GameBoard(int across, int down, Difficulty difficulty)
    : mDifficulty(difficulty), mModel(across, down),
      mRandomInt([](int lo, int hi) { return engine::Current().GetRandom().Int(lo, hi); }),
      mSearchOrder([](int n) { return Helper::GenerateRandomizeTable(n); }),
      mClock({[this] { return mState == MatchState::Paused; },
              [this](std::optional<double> fraction)
              {
                  if (mEvents)
                      mEvents->OnTurnClock(false, fraction);
              },
              [this]
              {
                  LogMatch("Switching Turn");
                  mModel.SetTurnsStack(Seat::Computer, 2);
                  SwitchTurn();
              }}),
      mComputerTurn({[this] { BoardChanged(); },
                     [this](int id)
                     {
                         LogMatch("Player Move " + PlayerAt(Seat::Computer).Name());
                         UseMove(id);
                     }})
{
}

// The clock and the computer's steps cancel themselves as members; they are declared after
// everything they read, so they go first.
GameBoard::~GameBoard() = default;

void GameBoard::SetChance(BoardModel::RandomInt randomInt, BoardModel::SearchOrder searchOrder)
{
    mRandomInt = std::move(randomInt);
    mSearchOrder = std::move(searchOrder);
}

int GameBoard::ChooseLine() const
{
    return mModel.ChooseLine(
        mDifficulty, [this](int lo, int hi) { return RandomInt(lo, hi); },
        [this](int n) { return SearchOrder(n); });
}

void GameBoard::Attach(const engine::DisplayObject& bound)
{
    if (mBound.Id())
        return;
    mBound = engine::RefTo(bound);
    mClock.Listen(bound);
}

bool GameBoard::IsGameActive() const
{
    return mBound.Get() != nullptr;
}

void GameBoard::UseMove(int id)
{
    // A used line stays as it is: its touch area passes touches on, so only a caller error
    // could get here, and drawing it twice would corrupt the scores.
    if (!mModel.HasLine(id) || mModel.IsDrawn(id))
        return;
    const Player mover = Turn();
    const BoardModel::Outcome outcome = mModel.UseLine(id);
    BoardChanged();
    if (outcome.Captured())
        RefreshScores();
    const bool isHuman = !mover.IsComputer();
    if (mEvents)
        mEvents->OnSound(outcome.Captured() ? (isHuman ? "PlayerCapture" : "ComputerCapture")
                                            : (isHuman ? "PlayerMove" : "ComputerMove"));
    if (!outcome.Captured())
        LogMatch("Stack Turns: " + mover.Name());
    if (outcome.passes)
        SwitchTurn();
    else
        Play();
}

void GameBoard::SwitchTurn()
{
    mModel.SwitchTurn();
    LogMatch("Move " + Turn().Name());
    Play();
    if (mEvents)
        mEvents->OnTurnSwitched(Turn());
}

void GameBoard::Play()
{
    if (!Turn().IsComputer())
    {
        if (mDifficulty == DIFFICULTY_EXTREME)
            mClock.Start();
        return;
    }
    if (mDifficulty == DIFFICULTY_EXTREME)
        mClock.Stop();
    // An inactive board shows and makes no move, so there is nothing to choose for.
    const engine::DisplayObject* bound = mBound.Get();
    if (!bound)
        return;
    if (const int id = ChooseLine())
        mComputerTurn.Start(id, *bound);
}

void GameBoard::RefreshScores()
{
    // The view gets to draw the captured boxes before the new scores are announced.
    BoardChanged();
    if (mEvents)
        mEvents->OnScores(mModel.Score(Seat::Player), mModel.Score(Seat::Computer), MovesLeft());
}

void GameBoard::DrawLine(int id, Seat seat)
{
    mModel.Draw(id, seat);
    BoardChanged();
}

// Unlike DrawLine this tells the listener nothing, so the box's image appears only at the next
// board change.
void GameBoard::TakeBox(int box, Seat seat)
{
    mModel.Take(box, seat);
}

void GameBoard::BoardChanged()
{
    if (mEvents)
        mEvents->OnBoardChanged();
}

engine::Status GameBoard::ApplyPosition(const std::string& lines, const std::string& boxes)
{
    if (MovesLeft() != mModel.LineCount())
        return engine::Error{"the match has begun"};
    // The computer chose its line when it got the turn; a position drawn under it could use
    // that line, and the pending move would then never land.
    if (mModel.Turn() != Seat::Player)
        return engine::Error{"the computer has the turn"};
    if (engine::Status applied = position::Apply(mModel, lines, boxes); !applied)
        return applied;
    RefreshScores();
    return {};
}
} // namespace game
