#include "game/game/GameBoard.h"

#include "game/core/Helper.h"
#include "game/game/Corner.h"
#include "game/game/GameStatus.h"
#include "game/game/Line.h"
#include "game/game/MatchEvents.h"
#include "game/game/Move.h"
#include "game/game/Player.h"

#include "engine/system/Engine.h"

namespace game
{
GameBoard::GameBoard(int across, int down, Difficulty difficulty)
    : mDifficulty(difficulty), mXCount(across), mYCount(down), mXCornersCount(across + 1),
      mYCornersCount(down + 1), mWidth(SEGMENT_WIDTH * across), mHeight(SEGMENT_HEIGHT * down),
      mModel(across, down)
{
    mRandomInt = [](int lo, int hi) { return engine::Current().GetRandom().Int(lo, hi); };
    mSearchOrder = [](int n) { return Helper::GenerateRandomizeTable(n); };
}

// The clock and the computer's steps cancel themselves as members; they are declared after
// everything they read, so they go first.
GameBoard::~GameBoard() = default;

void GameBoard::SetChance(BoardModel::RandomInt randomInt, BoardModel::SearchOrder searchOrder)
{
    mRandomInt = std::move(randomInt);
    mSearchOrder = std::move(searchOrder);
}

Player* GameBoard::PlayerAt(Seat seat) const
{
    switch (seat)
    {
    case Seat::Player:
        return mPlayers[1].get();
    case Seat::Computer:
        return mPlayers[2].get();
    default:
        return nullptr;
    }
}

bool GameBoard::HasCornerOnBoard(int x, int y) const
{
    return x >= 1 && x <= mXCornersCount && y >= 1 && y <= mYCornersCount;
}

Corner* GameBoard::CornerAt(int x, int y) const
{
    if (!HasCornerOnBoard(x, y) || static_cast<size_t>(x) >= mCorners.size() ||
        static_cast<size_t>(y) >= mCorners[static_cast<size_t>(x)].size())
        return nullptr;
    return mCorners[static_cast<size_t>(x)][static_cast<size_t>(y)].get();
}

Move* GameBoard::MoveAt(int id) const
{
    if (id < 1 || static_cast<size_t>(id) > mMoves.size())
        return nullptr;
    return mMoves[static_cast<size_t>(id - 1)];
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

void GameBoard::UseMove(Move* move)
{
    // A used line stays as it is: its touch area passes touches on, so only a caller error
    // could get here, and drawing it twice would corrupt the scores.
    if (!move || move->IsUsed())
        return;
    Player* mover = Turn();
    const BoardModel::Outcome outcome = mModel.UseLine(move->mMoveID);
    BoardChanged();
    if (outcome.Captured())
        RefreshScores();
    const bool isHuman = mover == mPlayers[1].get();
    if (mEvents)
        mEvents->OnSound(outcome.Captured() ? (isHuman ? "PlayerCapture" : "ComputerCapture")
                                            : (isHuman ? "PlayerMove" : "ComputerMove"));
    if (!outcome.Captured())
        Console("Stack Turns: " + mover->mName);
    if (outcome.passes)
        SwitchTurn();
    else
        Play(*mover);
}

void GameBoard::SwitchTurn()
{
    mModel.SwitchTurn();
    Console("Move " + Turn()->mName);
    Play(*Turn());
    if (mEvents)
        mEvents->OnTurnSwitched(*Turn());
}

void GameBoard::Play(Player& player)
{
    if (!player.mIsComputer)
    {
        if (mDifficulty == DIFFICULTY_EXTREME)
            mClock.Start();
        SetInteractive(true);
        return;
    }
    if (mDifficulty == DIFFICULTY_EXTREME)
        mClock.Stop();
    SetInteractive(false);
    // An inactive board shows and makes no move, so there is nothing to choose for.
    if (!IsGameActive())
        return;
    if (Move* move = player.ChooseMove())
        ComputerUseMove(move);
}

void GameBoard::ComputerUseMove(Move* move)
{
    const engine::DisplayObject* bound = mBound.Get();
    if (!move || !bound)
        return;
    mComputerTurn.Start(*move, *bound);
}

void GameBoard::RefreshScores()
{
    BoardChanged();
    if (mEvents)
        mEvents->OnScores(mModel.Score(Seat::Player), mModel.Score(Seat::Computer), MovesLeft());
}

void GameBoard::DrawLine(int id, Seat seat)
{
    mModel.Draw(id, seat);
    BoardChanged();
}

void GameBoard::TakeBox(int box, Seat seat)
{
    mModel.Take(box, seat);
}

void GameBoard::BoardChanged()
{
    if (mEvents)
        mEvents->OnBoardChanged();
}

void GameBoard::ReportTurnClock(bool isComputer, std::optional<double> fraction)
{
    if (mEvents)
        mEvents->OnTurnClock(isComputer, fraction);
}

namespace
{
char Letter(Seat seat)
{
    switch (seat)
    {
    case Seat::Player:
        return 'P';
    case Seat::Nobody:
        return '.';
    default:
        return 'C';
    }
}

std::optional<Seat> SeatOf(char c)
{
    switch (c)
    {
    case '.':
        return Seat::Nobody;
    case 'P':
        return Seat::Player;
    case 'C':
        return Seat::Computer;
    default:
        return std::nullopt;
    }
}
} // namespace

std::string GameBoard::LinesString() const
{
    std::string text;
    for (int id = 1; id <= mModel.LineCount(); ++id)
        text += Letter(mModel.DrawnBy(id));
    return text;
}

std::string GameBoard::BoxesString() const
{
    std::string text(static_cast<size_t>(mXCount * mYCount), '.');
    for (int x = 1; x <= mXCount; ++x)
        for (int y = 1; y <= mYCount; ++y)
            text[static_cast<size_t>((y - 1) * mXCount + (x - 1))] =
                Letter(mModel.HeldBy(mModel.BoxIndex(x, y)));
    return text;
}

engine::Status GameBoard::ApplyPosition(const std::string& lines, const std::string& boxes)
{
    if (MovesLeft() != mModel.LineCount())
        return engine::Error{"the match has begun"};
    // The computer chose its line when it got the turn; a position drawn under it could use
    // that line, and the pending move would then never land.
    if (mModel.Turn() != Seat::Player)
        return engine::Error{"the computer has the turn"};
    if (lines.size() != mMoves.size())
        return engine::Error{"LINES needs " + std::to_string(mMoves.size()) + " characters"};
    if (boxes.size() != static_cast<size_t>(mXCount * mYCount))
        return engine::Error{"BOXES needs " + std::to_string(mXCount * mYCount) + " characters"};
    for (char c : lines + boxes)
        if (!SeatOf(c))
            return engine::Error{std::string("unknown letter '") + c + "'"};

    for (int x = 1; x <= mXCount; ++x)
        for (int y = 1; y <= mYCount; ++y)
        {
            bool closed = true;
            for (int side : mModel.SidesOf(mModel.BoxIndex(x, y)))
                closed = closed && lines[static_cast<size_t>(side - 1)] != '.';
            const bool credited = boxes[static_cast<size_t>((y - 1) * mXCount + (x - 1))] != '.';
            const std::string where = "box (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (credited && !closed)
                return engine::Error{where + " is credited without its four sides"};
            if (closed && !credited)
                return engine::Error{where + " has four sides and no owner"};
        }

    for (int id = 1; id <= mModel.LineCount(); ++id)
        if (const Seat seat = *SeatOf(lines[static_cast<size_t>(id - 1)]); seat != Seat::Nobody)
            mModel.Draw(id, seat);
    for (int x = 1; x <= mXCount; ++x)
        for (int y = 1; y <= mYCount; ++y)
            if (const Seat seat = *SeatOf(boxes[static_cast<size_t>((y - 1) * mXCount + (x - 1))]);
                seat != Seat::Nobody)
                mModel.Take(mModel.BoxIndex(x, y), seat);
    RefreshScores();
    return {};
}

void GameBoard::Console(const std::string& text) const
{
    if (engine::HasCurrent())
        engine::Current().Console(text);
}
} // namespace game
