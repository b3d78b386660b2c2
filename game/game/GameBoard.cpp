#include "game/game/GameBoard.h"

#include "game/game/BoardGroup.h"
#include "game/game/Box.h"
#include "game/game/BoxFactory.h"
#include "game/game/Corner.h"
#include "game/game/GameStatus.h"
#include "game/game/Line.h"
#include "game/game/Move.h"
#include "game/game/MoveFactory.h"
#include "game/game/Player.h"
#include "game/core/Constants.h"
#include "game/core/Helper.h"
#include "game/media/SoundFactory.h"

#include "engine/core/Engine.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace game
{
GameBoard::GameBoard(int across, int down, int difficulty)
    : mDifficulty(difficulty), mXCount(across), mYCount(down), mXCornersCount(across + 1),
      mYCornersCount(down + 1), mWidth(SEGMENT_WIDTH * across), mHeight(SEGMENT_HEIGHT * down),
      mModel(across, down), mLifeToken(std::make_shared<int>(0))
{
    SwitchTurnHook = [this] { BaseSwitchTurn(); };
    PlaySFX = [](const std::string& name)
    {
        if (SoundFactory::IsLoaded())
            SoundFactory::Get().PlaySFX(name);
    };
    RandomInt = [](int lo, int hi) { return engine::Current().GetRandom().Int(lo, hi); };
    SearchOrder = [](int n) { return Helper::GenerateRandomizeTable(n); };
}

GameBoard::~GameBoard()
{
    // The guarded callbacks would do nothing from now on anyway; cancelling them spares the
    // engine from keeping them until the display group goes.
    if (engine::HasCurrent())
        for (auto& player : mPlayers)
            if (player)
                player->CancelPending();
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

int GameBoard::PlayerNumber(const Player* player) const
{
    if (player && player == mPlayers[1].get())
        return 1;
    if (player && player == mPlayers[2].get())
        return 2;
    return BoardModel::NOBODY;
}

void GameBoard::UseMove(Move* move)
{
    // A used line stays as it is: its touch area passes touches on, so only a caller error
    // could get here, and drawing it twice would corrupt the scores.
    if (!move || move->IsUsed())
        return;
    Player* mover = Turn();
    // The model applies the rule; the board's objects follow it: the move is marked and its
    // line drawn, then the boxes are credited and, once for both, drawn and scored.
    const BoardModel::Outcome outcome = mModel.UseLine(move->mMoveID);
    move->Use(mover);
    for (int box : outcome.captured)
        if (box != BoardModel::NO_BOX)
            mGameStatus->BoxCaptured(mModel.BoxX(box), mModel.BoxY(box), mover);
    if (outcome.Captured())
        mGameStatus->UpdateBoard();
    const bool isHuman = mover == mPlayers[1].get();
    if (!outcome.Captured())
    {
        PlaySFX(isHuman ? "PlayerMove" : "ComputerMove");
        Console("Stack Turns: " + mover->mName);
        if (outcome.passes)
            SwitchTurn();
        else
            mover->Play();
    }
    else
    {
        PlaySFX(isHuman ? "PlayerCapture" : "ComputerCapture");
        mover->Play();
    }
}

void GameBoard::SwitchTurn()
{
    if (SwitchTurnHook)
        SwitchTurnHook();
    else
        BaseSwitchTurn();
}

void GameBoard::BaseSwitchTurn()
{
    mModel.SwitchTurn();
    Console("Move " + Turn()->mName);
    Turn()->Play();
}

void GameBoard::RefreshScores()
{
    mGameStatus->RenderCapturedBoxes();
    const int playerScore = mGameStatus->GetScore(mPlayers[1].get());
    const int computerScore = mGameStatus->GetScore(mPlayers[2].get());
    if (UpdateScoreBoard)
        UpdateScoreBoard(playerScore, computerScore, MovesLeft());
}

void GameBoard::OnMoveHovered(Move* move)
{
    if (!mInteractive)
        return;
    if (mHoveredMove)
        mHoveredMove->OnHoverOut();
    mHoveredMove = move;
    move->OnHoverIn();
}

void GameBoard::OnMoveTouched(Move* move)
{
    if (!mInteractive || move != mHoveredMove)
        return;
    move->OnHoverOut();
    mHoveredMove = nullptr;
    UseMove(move);
}

bool GameBoard::BoardTouchedOutside(const engine::TouchEvent&)
{
    if (mHoveredMove)
        mHoveredMove->OnHoverOut();
    mHoveredMove = nullptr;
    return true;
}

bool GameBoard::IsGameActive() const
{
    return mVisualGroup && mLayer2 && mVisualGroupAlive && *mVisualGroupAlive && mLayer2Alive &&
           *mLayer2Alive && !mVisualGroup->IsRemoved() && !mLayer2->IsRemoved();
}

std::unique_ptr<engine::Group> GameBoard::TakeVisualGroup()
{
    return std::move(mOwnedVisualGroup);
}

int GameBoard::MovesLeft() const
{
    return mModel.LinesLeft();
}

std::optional<engine::Point> GameBoard::LineTouchCentre(int id) const
{
    const Move* move = MoveAt(id);
    if (!move || !move->mLine->TouchArea() || !IsGameActive())
        return std::nullopt;
    // The area is anchored at its centre, so its local origin is the centre.
    return move->mLine->TouchArea()->LocalToContent(0, 0);
}

std::optional<int> GameBoard::HighlightedMoveID() const
{
    for (const Move* move : mMoves)
        if (move->mLine->HighlightLine())
            return move->mMoveID;
    return std::nullopt;
}

namespace
{
char Letter(const GameBoard& board, const Player* player)
{
    if (!player)
        return '.';
    return player == board.Players()[1].get() ? 'P' : 'C';
}
} // namespace

std::string GameBoard::LinesString() const
{
    std::string text;
    for (const Move* move : mMoves)
        text += move->IsUsed() ? Letter(*this, move->UsedBy()) : '.';
    return text;
}

std::string GameBoard::BoxesString() const
{
    std::string text(static_cast<size_t>(mXCount * mYCount), '.');
    for (int x = 1; x <= mXCount; ++x)
        for (int y = 1; y <= mYCount; ++y)
        {
            const Box& box = mGameStatus->BoxAt(x, y);
            if (box.IsCaptued())
                text[static_cast<size_t>((y - 1) * mXCount + (x - 1))] = Letter(*this, box.CapturedBy());
        }
    return text;
}

nlohmann::json GameBoard::Dump() const
{
    const auto idOrNull = [](std::optional<int> id)
    { return id ? nlohmann::json(*id) : nlohmann::json(nullptr); };
    return {
        {"difficulty", mDifficulty},
        {"size", {mXCount, mYCount}},
        {"state", mGameState == GAMESTATE_PAUSED ? "paused" : "running"},
        {"turn", Turn() ? Turn()->mName : ""},
        {"scores", {mGameStatus->GetScore(mPlayers[1].get()), mGameStatus->GetScore(mPlayers[2].get())}},
        {"moves_left", MovesLeft()},
        {"lines", LinesString()},
        {"boxes", BoxesString()},
        {"hover", idOrNull(mHoveredMove ? std::optional<int>(mHoveredMove->mMoveID) : std::nullopt)},
        {"highlight", idOrNull(HighlightedMoveID())},
        {"interactive", mInteractive},
        {"turn_stack", {mPlayers[1]->TurnsStack(), mPlayers[2]->TurnsStack()}},
    };
}

std::optional<std::string> GameBoard::ApplyPosition(const std::string& lines, const std::string& boxes)
{
    if (MovesLeft() != static_cast<int>(mMoves.size()))
        return "the match has begun";
    // The computer chose its line when it got the turn; a position drawn under it could use
    // that line, and the pending move would then never land.
    if (Turn() != mPlayers[1].get())
        return "the computer has the turn";
    if (lines.size() != mMoves.size())
        return "LINES needs " + std::to_string(mMoves.size()) + " characters";
    if (boxes.size() != static_cast<size_t>(mXCount * mYCount))
        return "BOXES needs " + std::to_string(mXCount * mYCount) + " characters";
    const auto owner = [this](char c) -> std::optional<Player*>
    {
        switch (c)
        {
        case '.':
            return nullptr;
        case 'P':
            return mPlayers[1].get();
        case 'C':
            return mPlayers[2].get();
        default:
            return std::nullopt;
        }
    };
    for (char c : lines + boxes)
        if (!owner(c))
            return std::string("unknown letter '") + c + "'";

    const auto drawn = [&](int ax, int ay, int bx, int by)
    {
        const Move* side = MoveFactory::Get().SearchMove(mMoves, *CornerAt(ax, ay), *CornerAt(bx, by));
        return side && lines[static_cast<size_t>(side->mMoveID - 1)] != '.';
    };
    for (int x = 1; x <= mXCount; ++x)
        for (int y = 1; y <= mYCount; ++y)
        {
            const bool closed = drawn(x, y, x + 1, y) && drawn(x, y + 1, x + 1, y + 1) &&
                                drawn(x, y, x, y + 1) && drawn(x + 1, y, x + 1, y + 1);
            const bool credited = boxes[static_cast<size_t>((y - 1) * mXCount + (x - 1))] != '.';
            const std::string where = "box (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            if (credited && !closed)
                return where + " is credited without its four sides";
            if (closed && !credited)
                return where + " has four sides and no owner";
        }

    for (Move* move : mMoves)
        if (Player* player = *owner(lines[static_cast<size_t>(move->mMoveID - 1)]))
            move->Use(player);
    for (int x = 1; x <= mXCount; ++x)
        for (int y = 1; y <= mYCount; ++y)
            if (Player* player = *owner(boxes[static_cast<size_t>((y - 1) * mXCount + (x - 1))]))
                mGameStatus->BoxCaptured(x, y, player);
    RefreshScores();
    return std::nullopt;
}

void GameBoard::Console(const std::string& text) const
{
    if (engine::HasCurrent())
        engine::Current().Console(text);
}

engine::TouchHandler GameBoard::GuardTouch(engine::TouchHandler handler) const
{
    return [life = std::weak_ptr<int>(mLifeToken), handler = std::move(handler)](const engine::TouchEvent& e)
    { return !life.expired() && handler(e); };
}

std::function<void()> GameBoard::Guard(std::function<void()> fn) const
{
    return [life = std::weak_ptr<int>(mLifeToken), fn = std::move(fn)]
    {
        if (!life.expired())
            fn();
    };
}

void GameBoard::CreatePresentation()
{
    auto group = std::make_unique<BoardGroup>();
    mVisualGroupAlive = group->Token();
    mVisualGroup = group.get();
    mLayer1 = mVisualGroup->New<engine::Group>();
    auto layer2 = std::make_unique<BoardGroup>();
    mLayer2Alive = layer2->Token();
    mLayer2 = mVisualGroup->Add(std::move(layer2));
    mLayer3 = mVisualGroup->New<engine::Group>();
    mOwnedVisualGroup = std::move(group);
}

void GameBoard::FitIntoContainer()
{
    if (!mVisualGroup || !mVisualGroupRelative)
        return;
    const engine::DisplayObject& container = *mVisualGroupRelative;
    // The container's rectangle in the coordinates of its parent, where the display group goes.
    const engine::Bounds local = container.LocalBounds();
    const double width = local.width * container.XScale();
    const double height = local.height * container.YScale();
    const double left = container.X() + local.left * container.XScale();
    const double top = container.Y() + local.top * container.YScale();

    // Where the height sets the scale (the wider screens) the outer rows of dots lie half
    // this margin from the frame; a dot, its shadow included, reaches about 13 board units
    // from its centre, so half of 20 put the dots on the frame. Half of 44 keeps them clear.
    const double availableHeight = height - BOARD_FIT_MARGIN;
    const double availableWidth = width;
    double scale = 1;
    if (availableHeight < mHeight)
        scale = availableHeight / mHeight;
    if (availableWidth < mWidth && availableWidth / mWidth < scale)
        scale = availableWidth / mWidth;
    mVisualGroup->SetScale(scale, scale);
    mVisualGroup->SetPosition(left + width / 2 - SEGMENT_WIDTH * scale * mXCount / 2,
                              top + height / 2 - SEGMENT_HEIGHT * scale * mYCount / 2);
}
} // namespace game
