#include "game/game/GameBoardFactory.h"

#include "game/game/Corner.h"
#include "game/game/CornerFactory.h"
#include "game/game/GameBoard.h"
#include "game/game/GameStatus.h"
#include "game/game/GameStatusFactory.h"
#include "game/game/Line.h"
#include "game/game/LineFactory.h"
#include "game/game/Move.h"
#include "game/game/MoveFactory.h"
#include "game/game/Player.h"
#include "game/game/PlayerFactory.h"

#include "engine/display/DisplayObject.h"

QUILLO_SINGLETON_IMPL(game::GameBoardFactory)

namespace game
{
namespace
{
void AddLine(GameBoard& board, int& counter, Corner* first, Corner* second)
{
    ++counter;
    auto line = LineFactory::Get().Create(first, second, &board);
    auto move = MoveFactory::Get().Create(counter, line.get());
    Line* rawLine = line.get();
    board.Moves.push_back(move.get());
    board.mOwnedMoves.push_back(std::move(move));
    board.Lines.push_back(std::move(line));
    rawLine->SetMove(board.Moves.back());
}
} // namespace

std::unique_ptr<GameBoard> GameBoardFactory::Create(int across, int down, engine::DisplayObject* container,
                                                    int difficulty)
{
    auto board = std::make_unique<GameBoard>();
    GameBoard& b = *board;
    b.mDifficulty = difficulty;
    b.mXCount = across;
    b.mYCount = down;
    b.mXCornersCount = across + 1;
    b.mYCornersCount = down + 1;
    b.mWidth = SEGMENT_WIDTH * across;
    b.mHeight = SEGMENT_HEIGHT * down;
    b.mModel = BoardModel(across, down);
    b.VisualGroupRelative = container;
    if (container)
        b.CreatePresentation();

    PlayerFactory& players = PlayerFactory::Get();
    b.Players[1] = players.CreateUser(&b);
    b.Players[2] = players.CreateComputer(&b, difficulty);
    b.Players[1]->SetOpponent(b.Players[2].get());
    b.Players[2]->SetOpponent(b.Players[1].get());

    b.GameStatus = GameStatusFactory::Get().Create(&b);
    b.SetInteractive(true);

    b.Corners.resize(static_cast<size_t>(b.mXCornersCount + 1));
    for (int x = 1; x <= b.mXCornersCount; ++x)
    {
        auto& column = b.Corners[static_cast<size_t>(x)];
        column.resize(static_cast<size_t>(b.mYCornersCount + 1));
        for (int y = 1; y <= b.mYCornersCount; ++y)
            column[static_cast<size_t>(y)] = CornerFactory::Get().Create(x, y, &b);
    }

    // One counter numbers every line: column by column, each corner's vertical line down,
    // then its horizontal line to the right.
    int counter = 0;
    for (int x = 1; x <= b.mXCornersCount; ++x)
        for (int y = 1; y <= b.mYCornersCount; ++y)
        {
            if (y < b.mYCornersCount)
                AddLine(b, counter, b.CornerAt(x, y), b.CornerAt(x, y + 1));
            if (x < b.mXCornersCount)
                AddLine(b, counter, b.CornerAt(x, y), b.CornerAt(x + 1, y));
        }

    if (container)
    {
        b.FitIntoContainer();
        container->SetTouchHandler(
            b.GuardTouch([&b](const engine::TouchEvent& e) { return b.BoardTouchedOutside(e); }));
    }
    return board;
}
} // namespace game
